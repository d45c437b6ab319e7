#!/usr/bin/env bash
# Whole-program figure: where the processor time of the main menu goes in a window (under Xvfb when
# there is no display, where Mesa's software renderer draws on the processor). Samples every
# thread of the game for 4 s while the menu is open and splits the samples into the game's own
# code on the main thread (the C and C++ libraries counted with their caller), the driver and the
# kernel on the main thread, the driver's rasteriser threads, and any other thread. Needs perf.
# Usage: bench/app/menu_cpu.sh [build-dir]
set -euo pipefail
build=${1:-build}
command -v perf >/dev/null || { echo "menu_cpu: perf is not installed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrap=()
if [ -z "${DISPLAY:-}" ]; then wrap=(xvfb-run -a -s "-screen 0 1280x720x24"); fi
# The menu is open from about 8 s in; it is sampled from 10.5 s to 14.5 s.
printf 'wait 8\nexpect visible HomePanel\nwait 8\nquit\n' >"$work/menu.txt"
"${wrap[@]}" "$build/bikestunt" --ads never --mute --data-dir "$work" --script "$work/menu.txt" >/dev/null 2>&1 &
runner=$!
sleep 10.5
pid=$(pgrep -n -f "bikestunt.*$work/menu.txt")
perf record -o "$work/perf.data" -F 499 -g -p "$pid" -- sleep 4 >/dev/null 2>&1
wait "$runner" || true
perf script -i "$work/perf.data" -F comm,tid,ip,sym,dso 2>/dev/null >"$work/perf.txt"
python3 - "$work/perf.txt" <<'PY'
import collections
import sys

shares = collections.Counter()
for block in open(sys.argv[1]).read().split('\n\n'):
    lines = [line for line in block.strip().split('\n') if line.strip()]
    if not lines:
        continue
    thread = lines[0].split()[0]
    if thread.startswith('llvmpipe'):
        shares["the driver's rasteriser threads"] += 1
    elif thread == 'bikestunt':
        # The first frame outside the C and C++ libraries says whose work it is.
        owner = next((f for f in lines[1:] if not any(l in f for l in ('libc.so', 'libstdc++', 'libm.so', 'ld-linux'))), '')
        ours = 'bikestunt' in owner.rsplit('(', 1)[-1]
        shares['main thread, the game\'s code' if ours else 'main thread, the driver and the kernel'] += 1
    else:
        shares['other threads'] += 1
total = sum(shares.values())
for what, samples in shares.most_common():
    print('%5.1f%%  %s' % (100 * samples / total, what))
PY
echo "(load average $(cut -d' ' -f1-3 /proc/loadavg))"
