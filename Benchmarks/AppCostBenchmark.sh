#!/usr/bin/env bash
# What the whole app costs as a user pays for it: the optimised rumo with its panel shown and the default
# settings (1 s interval) under an Xvfb of its own, for SECONDS_PER_RUN seconds (60 by default), once at this
# machine's process count and once with 1,000 more sleeping processes. Measured: the CPU time of rumo and
# rumo-helper as a share of one core, and their resident memory. In the same run, alternating with rumo
# (motion off, then on), htop at a 1 s delay in tmux is measured the same way; the ratios close the output.
# Run by hand, not in CI: Benchmarks/AppCostBenchmark.sh
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${SECONDS_PER_RUN:-60}
warmup=5
extra=1000

if [ "${1:-}" != --inner ]; then
  scripts/setup
  if ! command -v htop >/dev/null; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends htop tmux >/dev/null
  fi
  command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUMO_TESTS=OFF -DRUMO_BENCHMARKS=OFF >/dev/null
  cmake --build build/release --target rumo >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp -noreset" dbus-run-session -- "$0" --inner
fi

ticks=$(getconf CLK_TCK)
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

# Measures one pid's tree over the window; prints "share-of-a-core rss-of-each".
measure() {
  local pid=$1 before after rss
  sleep "$warmup"
  before=$(tree_ticks "$pid")
  sleep "$seconds"
  after=$(tree_ticks "$pid")
  rss="$(rss_kb "$pid") kB"
  for child in $(children "$pid"); do rss="$rss + $(rss_kb "$child") kB"; done
  awk -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" -v rss="$rss" \
    'BEGIN { printf "%.2f %% of a core, resident %s\n", 100 * t / hz / s, rss }'
}

run_rumo() {
  local motion=$1
  mkdir -p "$home/.config/rumo"
  rm -rf "$home/.local/state/rumo"
  printf '{ motion: %s }\n' "$motion" > "$home/.config/rumo/config.json5"
  HOME=$home build/release/Sources/rumo/rumo 2>/dev/null &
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
  kill -TERM "$pid"
  wait "$pid" || true
  echo "$result"
}

run_htop() {
  tmux new-session -d -s rumo-bench -x 200 -y 60 "htop -d 10"
  # The pane's shell becomes htop a moment later; nothing else here runs one.
  local pid=""
  for _ in $(seq 1 100); do
    pid=$(pgrep -x -n htop || true)
    [ -n "$pid" ] && break
    sleep 0.05
  done
  if [ -z "$pid" ]; then
    echo "htop did not start" >&2
    exit 1
  fi
  local result
  result=$(measure "$pid")
  tmux kill-session -t rumo-bench
  echo "$result"
}

share() { echo "$1" | awk '{ print $1 }'; }

round() {
  local label=$1
  echo "== $label: $(process_count) processes"
  local off htop on
  off=$(run_rumo false); echo "rumo, motion off:  $off"
  htop=$(run_htop);      echo "htop -d 10:        $htop"
  on=$(run_rumo true);   echo "rumo, motion on:   $on"
  awk -v off="$(share "$off")" -v on="$(share "$on")" -v h="$(share "$htop")" 'BEGIN {
    if (h > 0) printf "ratio to htop: motion off %.2f, motion on %.2f\n", off / h, on / h }'
}

echo "$(nproc) cores, ${seconds} s per run after ${warmup} s of warm-up, load average $(cut -d' ' -f1-3 /proc/loadavg)"
round "this machine"
for _ in $(seq 1 "$extra"); do
  sleep 100000 &
  sleepers+=($!)
done
round "with $extra sleeping processes more"
