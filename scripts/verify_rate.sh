#!/usr/bin/env bash
# The verifier's speed, as a server running it sees it:
#   1. batch rate: 20 whole SUPER HARD plays (the ship invulnerable, all six stages; the autopilot's
#      play and 19 plays of seeded random input that also fire the partners' specials) verified by
#      one `zentrigon-run --verify DIR` pinned to one core: plays a second on that core, and per
#      second of CPU time (which other work sharing the core does not lengthen);
#   2. start-up: a single `--verify` of a two-frame play, started again and again on that core:
#      milliseconds a verification costs before (and after) its first frame, exec to exit.
# Several runners may be named to compare builds in one run (each needs data/ beside it or
# --data); the plays are recorded once, by the first. The machine's load is printed first, since
# other work on the same core skews the figures.
# With --autopilot the 20 plays are all the autopilot's (the same play 20 times: no specials).
# Usage: scripts/verify_rate.sh [--core N] [--rounds R] [--starts S] [--autopilot] [RUNNER ...]
#        (defaults: core 2, best of 3 batch rounds, 40 starts, the Release runner)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
core=2
rounds=3
starts=40
autopilot=0
while [ $# -gt 0 ]; do
    case "$1" in
        --core) core="$2"; shift 2 ;;
        --rounds) rounds="$2"; shift 2 ;;
        --starts) starts="$2"; shift 2 ;;
        --autopilot) autopilot=1; shift ;;
        -*) sed -n '2,14p' "$0" >&2; exit 2 ;;
        *) break ;;
    esac
done
runners=("${@:-$root/build/release/zentrigon-run}")
for run in "${runners[@]}"; do
    [ -x "$run" ] || { echo "no runner at $run (build the Release one: cmake --build build/release)" >&2; exit 2; }
done
command -v taskset >/dev/null || { echo "taskset (util-linux) is needed to pin the runs to one core" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time (apt-get install time) is needed for the CPU time" >&2; exit 2; }
mkdir -p "$root/build"
work=$(mktemp -d "$root/build/verify-rate.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "load: $(uptime | sed 's/.*load average/load average/'), $(nproc) cores; pinned to core $core"

# The plays, recorded once by the first runner.
plays="$work/plays"
mkdir "$plays"
record=("${runners[0]}" --difficulty 3 --invulnerable --no-draw)
"${record[@]}" --input auto --record "$plays/play00.dat" >/dev/null
for seed in $(seq 1 19); do
    if [ "$autopilot" = 1 ]; then
        cp "$plays/play00.dat" "$plays/play$(printf %02d "$seed").dat"
        cp "$plays/play00.dat.sum" "$plays/play$(printf %02d "$seed").dat.sum"
        continue
    fi
    # Held directions and fire that change now and then, a special pressed now and then.
    LC_ALL=C awk -v seed="$seed" 'BEGIN {
        srand(seed); dirs[0] = 0; dirs[1] = 1; dirs[2] = 2; dirs[3] = 4; dirs[4] = 8; dirs[5] = 5; dirs[6] = 9;
        dirs[7] = 6; dirs[8] = 10; cur = 16
        for (i = 0; i < 216000; i++) {
            if (rand() < 0.05) cur = dirs[int(rand() * 9)] + (rand() < 0.9 ? 16 : 0) + (rand() < 0.02 ? 32 : 0)
            printf "%c", cur
        }
    }' >"$work/input$seed"
    "${record[@]}" --input "$work/input$seed" --record "$plays/play$(printf %02d "$seed").dat" >/dev/null
done
frames=$(cat "$plays"/*.sum | awk '/^frames / { n += $2 } END { print n }')
echo "plays: $(ls "$plays"/*.dat | wc -l) whole SUPER HARD plays, $frames play frames in all"
"${record[@]}" --input auto --frames 3 --record "$work/short.dat" >/dev/null

now() { date +%s%N; }
for run in "${runners[@]}"; do
    echo "runner: $run"
    best=""
    for round in $(seq "$rounds"); do
        start=$(now)
        # The CPU time of the runner and every child it forked, beside the wall time: other work
        # sharing the core lengthens the wall time, not the CPU time.
        /usr/bin/time -f "%U %S" -o "$work/cpu.txt" taskset -c "$core" "$run" --verify "$plays" >"$work/batch.txt" || {
            echo "FAIL: the batch did not verify"; tail -3 "$work/batch.txt"; exit 1; }
        ns=$(($(now) - start))
        cpu=$(awk '{ print $1 + $2 }' "$work/cpu.txt")
        echo "  batch round $round: $(awk -v ns="$ns" -v f="$frames" -v cpu="$cpu" 'BEGIN {
            printf "%.3f s, %.2f plays/s on one core, %.2f us a frame; %.2f s of CPU, %.2f plays per CPU second",
                   ns / 1e9, 20 / (ns / 1e9), ns / 1e3 / f, cpu, (cpu > 0 ? 20 / cpu : 0) }')"
        if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
    done
    grep -q '"ok":20,' "$work/batch.txt" || { echo "FAIL: not every play verified"; tail -1 "$work/batch.txt"; exit 1; }
    echo "  batch best of $rounds: $(awk -v ns="$best" 'BEGIN { printf "%.2f plays/s on one core", 20 / (ns / 1e9) }')"
    taskset -c "$core" "$run" --verify "$work/short.dat" >/dev/null
    start=$(now)
    for _ in $(seq "$starts"); do taskset -c "$core" "$run" --verify "$work/short.dat" >/dev/null; done
    ns=$(($(now) - start))
    # taskset's own exec is in the figure: a pinned /bin/true started as often is shown beside it.
    start=$(now)
    for _ in $(seq "$starts"); do taskset -c "$core" /bin/true; done
    base=$(($(now) - start))
    echo "  single --verify of a 2-frame play: $(awk -v ns="$ns" -v b="$base" -v n="$starts" 'BEGIN {
        printf "%.2f ms each (mean of %d; a pinned /bin/true takes %.2f ms)", ns / 1e6 / n, n, b / 1e6 / n }')"
done
