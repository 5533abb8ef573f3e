#!/usr/bin/env bash
# What the whole app costs as a user pays for it: the optimised rumo with its panel shown and the default
# settings (1 s interval) under an Xvfb of its own, for SECONDS_PER_RUN seconds (60 by default), once at this
# machine's process count and once with 1,000 more sleeping processes. Measured: the CPU time of rumo and
# rumo-helper as a share of one core, the X server's CPU time over the same window (what drawing the panel
# costs it), and their resident memory. In the same run, alternating with rumo (motion off, then on), htop at
# a 1 s delay and btop at 1000 ms, each in tmux, are measured the same way (the programs alone, not the tmux
# server that draws them); the ratios and the aims close each round.
# With motion on, the frames rumo paints a second are counted afterwards for 10 s (its writes to the X
# server, one per frame). At the machine's own count FrameFloor (FrameFloor.cpp) then runs at that rate,
# measured the same way: the least those frames can cost here, waking alone, through Qt's repaint, and
# pushing its own image. RUMO=path measures another build of rumo (with its helper beside it), for a figure
# before a change. Run by hand, not in CI: Benchmarks/AppCostBenchmark.sh
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${SECONDS_PER_RUN:-60}
warmup=5
extra=1000

if [ "${1:-}" != --inner ]; then
  scripts/setup
  if ! command -v htop >/dev/null || ! command -v btop >/dev/null || ! command -v tmux >/dev/null ||
    ! command -v strace >/dev/null; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends htop btop tmux strace \
      >/dev/null
  fi
  command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUMO_TESTS=OFF >/dev/null
  targets=(FrameFloor)
  if [ -z "${RUMO:-}" ]; then targets+=(rumo rumo-helper); fi
  cmake --build build/release --target "${targets[@]}" >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp -noreset" dbus-run-session -- "$0" --inner
fi

ticks=$(getconf CLK_TCK)
rumo=${RUMO:-build/release/Sources/rumo/rumo}
floor=build/release/Benchmarks/FrameFloor
# This display's server: xvfb-run started it for us alone.
xserver=""
for pid in $(pgrep -x Xvfb || true); do
  if tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q -- " ${DISPLAY} "; then xserver=$pid; fi
done
home=$(mktemp -d /tmp/rumo-bench-XXXXXX)
sleepers=()
cleanup() {
  tmux kill-session -t rumo-bench 2>/dev/null || true
  if [ ${#sleepers[@]} -gt 0 ]; then kill "${sleepers[@]}" 2>/dev/null || true; fi
  rm -rf "$home"
}
trap cleanup EXIT

# utime + stime of a process, and of its children it has reaped, in ticks.
cpu_ticks() {
  [ -n "$1" ] || { echo 0; return; }
  awk '{ sub(/^.*\) /, ""); print $12 + $13 + $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0
}
children() {
  cat /proc/"$1"/task/*/children 2>/dev/null || true
}
rss_kb() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0
}
process_count() {
  ls /proc | grep -c '^[0-9]'
}
# Ticks of a process and its live children (the helper).
tree_ticks() {
  local total
  total=$(cpu_ticks "$1")
  for child in $(children "$1"); do total=$((total + $(cpu_ticks "$child"))); done
  echo "$total"
}

# Measures one pid's tree and the X server over the window; prints "share-of-a-core x-share rss-of-each".
measure() {
  local pid=$1 before after xbefore xafter rss
  sleep "$warmup"
  before=$(tree_ticks "$pid")
  xbefore=$(cpu_ticks "$xserver")
  sleep "$seconds"
  after=$(tree_ticks "$pid")
  xafter=$(cpu_ticks "$xserver")
  rss="$(rss_kb "$pid") kB"
  for child in $(children "$pid"); do rss="$rss + $(rss_kb "$child") kB"; done
  awk -v t=$((after - before)) -v x=$((xafter - xbefore)) -v hz="$ticks" -v s="$seconds" -v rss="$rss" \
    'BEGIN { printf "%.2f %.2f %.2f %% of a core (X server +%.2f), resident %s\n",
             100 * t / hz / s, 100 * x / hz / s, 100 * t / hz / s, 100 * x / hz / s, rss }'
}

# run_rumo MOTION [VAR=value...]: the app with that motion setting and environment.
run_rumo() {
  local motion=$1
  shift
  mkdir -p "$home/.config/rumo"
  rm -rf "$home/.local/state/rumo"
  printf '{ motion: %s }\n' "$motion" > "$home/.config/rumo/config.json5"
  env HOME="$home" "$@" "$rumo" 2>/dev/null &
  local pid=$!
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name '^Rumo$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "rumo did not start" >&2
    exit 1
  fi
  local result
  result=$(measure "$pid")
  if [ "$motion" = true ]; then count_frames "$pid"; fi
  kill -TERM "$pid"
  wait "$pid" || true
  echo "$result"
}

# The frames a second the app paints, by its main thread's writes to the X server over 10 s (each frame's
# flush is one), into $home/fps.
count_frames() {
  local writes
  writes=$(timeout -s INT 10 strace -c -e trace=writev -p "$1" 2>&1 | awk '$NF == "writev" { print $(NF - 1) }')
  awk -v w="${writes:-0}" 'BEGIN { printf "%.1f\n", w / 10 }' > "$home/fps"
}

# run_floor MODE: FrameFloor at the app's frame rate, measured as the app is.
run_floor() {
  "$floor" "$1" "$(cat "$home/fps")" $((warmup + seconds + 5)) 2>/dev/null &
  local pid=$!
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name '^FrameFloor$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  local result
  result=$(measure "$pid")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
  echo "$result"
}

# run_top NAME COMMAND: a terminal monitor in a tmux pane of its own.
run_top() {
  local name=$1 command=$2
  tmux new-session -d -s rumo-bench -x 200 -y 60 "$command"
  # The pane's shell becomes the program a moment later; the newest of that name is ours.
  local pid=""
  for _ in $(seq 1 100); do
    pid=$(pgrep -x -n "$name" || true)
    [ -n "$pid" ] && break
    sleep 0.05
  done
  if [ -z "$pid" ]; then
    echo "$name did not start" >&2
    exit 1
  fi
  local result
  result=$(measure "$pid")
  tmux kill-session -t rumo-bench
  echo "$result"
}

# The whole share, the X server's included; the measurement's readable part.
share() { echo "$1" | awk '{ print $1 + $2 }'; }
said() { echo "$1" | cut -d' ' -f3-; }

mkdir -p "$home/.config/btop"
printf 'update_ms = 1000\n' > "$home/.config/btop/btop.conf"

round() {
  local label=$1
  echo "== $label: $(process_count) processes"
  local off htop on btop
  off=$(run_rumo false);                    echo "rumo, motion off:           $(said "$off")"
  htop=$(run_top htop "htop -d 10");        echo "htop -d 10:                 $(said "$htop")"
  on=$(run_rumo true);                      echo "rumo, motion on:            $(said "$on"), $(cat "$home/fps") frames a second"
  btop=$(run_top btop "HOME=$home btop");   echo "btop 1000 ms:               $(said "$btop")"
  awk -v off="$(share "$off")" -v on="$(share "$on")" -v h="$(share "$htop")" -v b="$(share "$btop")" \
    -v base="$2" 'BEGIN {
    cheaper = (h < b) ? h : b
    if (h > 0 && b > 0) {
      printf "with the X server, to htop: motion off %.2f, on %.2f\n", off / h, on / h
      printf "with the X server, to btop: motion off %.2f, on %.2f\n", off / b, on / b
      if (base) printf "aim: motion on at most 1.0 x the cheaper of htop and btop: %.2f\n", on / cheaper
      else printf "aim: motion on at most 0.5 x htop: %.2f\n", on / h
    } }'
  if [ "$2" = 1 ] && [ "$(cat "$home/fps")" = 0.0 ]; then
    echo "FrameFloor not run: the frames were not counted (strace could not attach to rumo)"
  elif [ "$2" = 1 ]; then
    local wake widget push
    wake=$(run_floor wake);     echo "FrameFloor waking alone:    $(said "$wake")"
    widget=$(run_floor widget); echo "FrameFloor, Qt's repaint:   $(said "$widget")"
    push=$(run_floor push);     echo "FrameFloor, own image:      $(said "$push")"
    awk -v off="$(share "$off")" -v wake="$(share "$wake")" -v widget="$(share "$widget")" \
      -v push="$(share "$push")" -v h="$(share "$htop")" -v b="$(share "$btop")" 'BEGIN {
      cheaper = (h < b) ? h : b
      if (cheaper > 0) {
        printf "rumo at motion off plus these frames, to the cheaper: Qt repaint %.2f, own image %.2f, waking alone %.2f\n",
          (off + widget) / cheaper, (off + push) / cheaper, (off + wake) / cheaper
      } }'
  fi
}

echo "$(nproc) cores, ${seconds} s per run after ${warmup} s of warm-up, load average $(cut -d' ' -f1-3 /proc/loadavg)"
round "this machine" 1
for _ in $(seq 1 "$extra"); do
  sleep 100000 &
  sleepers+=($!)
done
round "with $extra sleeping processes more" 0
