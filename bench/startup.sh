#!/usr/bin/env bash
# The start-up, from exec to the first frame of the main window with its eight pictures,
# against its floor: a minimal Qt 6 window (exec to its first frame) plus one curl process
# fetching the same eleven addresses, each on a fresh connection. The three run in turn in
# every round. Usage: bench/startup.sh [ROUNDS]
cd "$(dirname "$0")/.."
source bench/speed_harness.sh
bench_build bench_startup_program bench_startup_minimal_window
bench_start_site
bench_start_x
program="$BUILD_DIR/bench/bench_startup_program"
"$program" "$SITE_HOST" --urls >"$bench_tmp/urls"
[ "$(wc -l <"$bench_tmp/urls")" -eq 11 ] || { echo "the start-up does not fetch 11 addresses" >&2; exit 1; }
python3 - "${1:-11}" "$program" "$SITE_HOST" "$BUILD_DIR/bench_startup_minimal_window" \
    "$SITE_CA" "$bench_tmp/urls" <<'PY'
import resource, statistics, subprocess, sys, time

rounds, program, host, window, ca, urls_file = sys.argv[1:]
urls = open(urls_file).read().split()
curl = ["curl", "-s", "--cacert", ca, "-H", "Connection: close"]
for url in urls:
    curl += ["-o", "/dev/null", url]

def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime

def run(command):
    """Wall and CPU seconds of one run, from exec to exit."""
    cpu, start = children_cpu(), time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start, children_cpu() - cpu

commands = {"program": [program, host], "window": [window], "curl": curl}
times = {(name, kind): [] for name in commands for kind in ("wall", "cpu")}
for round in range(int(rounds) + 1):  # the first round only warms up
    for name, command in commands.items():
        wall, cpu = run(command)
        if round > 0:
            times[name, "wall"].append(wall)
            times[name, "cpu"].append(cpu)
print(f"start-up: {len(urls)} addresses, medians of {rounds} alternating rounds")
for kind in ("wall", "cpu"):
    m = {name: statistics.median(times[name, kind]) * 1e3 for name in commands}
    floor = m["window"] + m["curl"]
    print(f"  {kind + ' time':9}  program {m['program']:7.1f} ms   minimal window {m['window']:6.1f} ms"
          f" + curl {m['curl']:6.1f} ms = {floor:6.1f} ms   program/floor {m['program'] / floor:.2f}")
PY
