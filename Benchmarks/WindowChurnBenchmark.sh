#!/usr/bin/env bash
# What another X client's window churn costs the app: the optimised rumo with its panel shown under an Xvfb
# of its own, while WindowChurner maps and unmaps a window over the panel for CHURN_SECONDS (10 by default),
# as fast as the server takes it or CHURN_RATE times a second.
# Measured: rumo's CPU time as a share of one core during the churn, the slowest answer of the main thread
# to an Introspect call on the app's object (sent every 0.2 s), and, right after the churn, how long SIGTERM
# takes to end it and with what status.
# Run by hand, not in CI: Benchmarks/WindowChurnBenchmark.sh
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${CHURN_SECONDS:-10}
export CHURN_RATE
build=${BUILD_DIR:-build/release}

if [ "${1:-}" != --inner ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target rumo rumo-helper >/dev/null
  mkdir -p "$build/Benchmarks"
  cc -O2 -o "$build/Benchmarks/WindowChurner" Benchmarks/WindowChurner.c -lxcb
  exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp -noreset" dbus-run-session -- "$0" --inner
fi

ticks=$(getconf CLK_TCK)
home=$(mktemp -d /tmp/rumo-churn-XXXXXX)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$home"
}
trap cleanup EXIT

cpu_ticks() {
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null || echo 0
}
now_ms() { date +%s%3N; }
# Milliseconds the main thread takes to answer; 10000 when it does not within 10 s.
answer_ms() {
  local start
  start=$(now_ms)
  if dbus-send --session --print-reply=literal --reply-timeout=10000 --dest=dev.rumo.app /dev/rumo/app \
    org.freedesktop.DBus.Introspectable.Introspect >/dev/null 2>&1; then
    echo $(($(now_ms) - start))
  else
    echo 10000
  fi
}

HOME=$home RUMO_LOG=stderr "$build/Sources/rumo/rumo" 2>"$home/log" &
pid=$!
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name '^Rumo$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "rumo did not show its panel" >&2; cat "$home/log" >&2; exit 1; }
sleep 3
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); panel ${WIDTH}x${HEIGHT}+${X}+${Y}"
echo "before the churn: answer in $(answer_ms) ms"

before=$(cpu_ticks "$pid")
"$build/Benchmarks/WindowChurner" "$X" "$Y" "$WIDTH" "$HEIGHT" "$seconds" ${CHURN_RATE:-} &
churner=$!
slowest=0
while kill -0 "$churner" 2>/dev/null; do
  took=$(answer_ms)
  [ "$took" -gt "$slowest" ] && slowest=$took
  sleep 0.2
done
wait "$churner"
after=$(cpu_ticks "$pid")
awk -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" \
  'BEGIN { printf "during %d s of churn: %.1f %% of a core\n", s, 100 * t / hz / s }'
echo "slowest answer during the churn: $slowest ms"

start=$(now_ms)
kill -TERM "$pid"
status=0
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then
  echo "SIGTERM right after: still running after 5 s"
else
  wait "$pid" || status=$?
  echo "SIGTERM right after: ended in $(($(now_ms) - start)) ms, status $status"
fi
pid=""
