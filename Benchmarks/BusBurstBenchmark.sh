#!/usr/bin/env bash
# A hostile client of the session bus: 10,000 of one of the app's signals sent as fast as one socket takes
# them, against the optimised rumo with its panel shown, under an Xvfb and a session bus of its own. Measured
# for toggle, show and size: how long the first Activate after the burst waits for its answer (the main
# thread's delay), and the resident memory before, right after and 10 s later.
# Run by hand, not in CI: Benchmarks/BusBurstBenchmark.sh [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}

if [ "${2:-}" != --inner ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target rumo >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" dbus-run-session -- "$0" "$count" --inner
fi

home=$(mktemp -d /tmp/rumo-bench-XXXXXX)
trap 'rm -rf "$home"' EXIT

# COUNT signals MEMBER [text ARG] at /dev/rumo/app, on a raw connection of its own: no binding to wait on.
send_burst() {
  python3 - "$@" <<'PY'
import os, socket, struct, sys

def pad(b, n):
    return b + b"\0" * (-len(b) % n)

def text(s, code="s"):
    raw = s.encode()
    return (bytes([len(raw)]) if code == "g" else struct.pack("<I", len(raw))) + raw + b"\0"

def message(kind, serial, fields, body=b""):
    out = b""
    for code, sig, value in fields:
        out = pad(out, 8) + bytes([code]) + text(sig, "g") + text(value, sig)
    head = struct.pack("<cBBBIII", b"l", kind, 0, 1, len(body), serial, len(out)) + out
    return pad(head, 8) + body

bus = [(1, "o", "/org/freedesktop/DBus"), (2, "s", "org.freedesktop.DBus"), (6, "s", "org.freedesktop.DBus")]
address = dict(p.split("=", 1) for p in os.environ["DBUS_SESSION_BUS_ADDRESS"].split(":", 1)[1].split(","))
s = socket.socket(socket.AF_UNIX)
s.connect("\0" + address["abstract"] if "abstract" in address else address["path"])
s.sendall(b"\0AUTH EXTERNAL " + str(os.getuid()).encode().hex().encode() + b"\r\nBEGIN\r\n")
s.sendall(message(1, 1, bus + [(3, "s", "Hello")]))
count, member = int(sys.argv[1]), sys.argv[2]
fields = [(1, "o", "/dev/rumo/app"), (2, "s", "dev.rumo.app"), (3, "s", member)]
body = b""
if len(sys.argv) > 3:
    fields.append((8, "g", "s"))
    body = text(sys.argv[3])
s.sendall(b"".join(message(4, 2 + i, fields, body) for i in range(count)))
# The daemon answers in order: once GetId is answered, it has taken the whole burst.
s.sendall(message(1, count + 2, bus + [(3, "s", "GetId")]))
s.settimeout(60)
data = b""
while b"\r\n" not in data:
    data += s.recv(4096)
data = data.split(b"\r\n", 1)[1]
returns = 0
while returns < 2:  # Hello's and GetId's
    while len(data) < 16:
        data += s.recv(65536)
    _, kind, _, _, body, _, fields = struct.unpack("<cBBBIII", data[:16])
    size = 16 + fields + (-fields % 8) + body
    while len(data) < size:
        data += s.recv(65536)
    returns += kind == 2
    data = data[size:]
PY
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# Seconds the app takes to answer an Activate.
answer() {
  local start
  start=$(date +%s.%N)
  timeout 120 gdbus call --session --dest dev.rumo.app --object-path /dev/rumo/app \
    --method org.freedesktop.Application.Activate '@a{sv} {}' >/dev/null
  echo "$(date +%s.%N) - $start" | bc
}

printf '| burst | answered after | RSS before | right after | 10 s later |\n|---|---|---|---|---|\n'
for request in toggle show "size 640x480"; do
  rm -rf "$home/.config" "$home/.local"
  HOME=$home build/release/Sources/rumo/rumo 2>/dev/null &
  pid=$!
  for _ in $(seq 1 100); do
    gdbus call --session --dest org.freedesktop.DBus --object-path / \
      --method org.freedesktop.DBus.NameHasOwner dev.rumo.app 2>/dev/null | grep -q true && break
    sleep 0.2
  done
  sleep 2
  answer >/dev/null
  before=$(rss_kb "$pid")
  # shellcheck disable=SC2086
  send_burst "$count" $request
  took=$(answer)
  after=$(rss_kb "$pid")
  sleep 10
  later=$(rss_kb "$pid")
  printf '| %s × %s | %.3f s | %d kB | %d kB | %d kB |\n' "$count" "$request" "$took" "$before" "$after" "$later"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
