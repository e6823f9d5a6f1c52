#!/usr/bin/env bash
# The start-up, from exec until the eight pictures of the main window can be read back from
# the X server, against its floor: a minimal Qt 6 window, from exec until its Chinese label
# can be read back, plus one curl process fetching the same eleven addresses, each on a
# fresh connection. A watcher (bench/screen_watch.cpp) starts each window and reads the
# screen from outside it. The three run in turn in every round. Usage: bench/startup.sh [ROUNDS]
cd "$(dirname "$0")/.."
source bench/speed_harness.sh
bench_build bench_startup_program bench_screen_watch minimal_qt_window
bench_start_site
bench_start_x
program="$BUILD_DIR/bench/bench_startup_program"
"$program" "$SITE_HOST" --urls >"$bench_tmp/urls"
[ "$(wc -l <"$bench_tmp/urls")" -eq 11 ] || { echo "the start-up does not fetch 11 addresses" >&2; exit 1; }
python3 - "${1:-11}" "$program" "$SITE_HOST" "$BUILD_DIR/minimal_qt_window" \
    "$BUILD_DIR/bench_screen_watch" "$SITE_CA" "$bench_tmp/urls" <<'PY'
import resource, statistics, subprocess, sys, time

rounds, program, host, window, watch, ca, urls_file = sys.argv[1:]
urls = open(urls_file).read().split()
curl = ["curl", "-s", "--cacert", ca, "-H", "Connection: close"]
for url in urls:
    curl += ["-o", "/dev/null", url]

# Both windows are 653x653 and centred on the 1280x1024 screen, as bench_start_x makes it.
left, top = (1280 - 653) // 2, (1024 - 653) // 2
# The eight boxes of the search panel (the panel at 6,56; boxes of 150x180): each is filled
# once a third of a band across its middle shows its picture's colours (reading the bands
# only keeps the watcher's own load on the X server small). The floor's label: once its
# text shows.
boxes = [(2, 72), (160, 72), (322, 72), (482, 72), (2, 272), (160, 272), (320, 272), (480, 272)]
program_probes = [f"{left + 6 + x},{top + 56 + y + 120},150,8,400" for x, y in boxes]
window_probes = [f"{left + 22},{top + 600},300,24,30"]

def watched(probes, command):
    """Wall and CPU seconds from exec until the probes are filled, as the watcher saw them."""
    result = subprocess.run([watch, *probes, "--", *command], check=True, capture_output=True, text=True)
    wall, cpu = result.stdout.split()
    return float(wall) / 1e3, float(cpu) / 1e3

def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime

def run(command):
    """Wall and CPU seconds of one run, from exec to exit."""
    cpu, start = children_cpu(), time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start, children_cpu() - cpu

runs = {
    "program": lambda: watched(program_probes, [program, host]),
    "window": lambda: watched(window_probes, [window, "公告：载入中"]),
    "curl": lambda: run(curl),
}
times = {(name, kind): [] for name in runs for kind in ("wall", "cpu")}
for round in range(int(rounds) + 1):  # the first round only warms up
    for name, measure in runs.items():
        wall, cpu = measure()
        if round > 0:
            times[name, "wall"].append(wall)
            times[name, "cpu"].append(cpu)
print(f"start-up: {len(urls)} addresses, medians (ranges) of {rounds} alternating rounds")
for kind in ("wall", "cpu"):
    m = {name: statistics.median(times[name, kind]) * 1e3 for name in runs}
    span = {name: f"{min(times[name, kind]) * 1e3:.0f}-{max(times[name, kind]) * 1e3:.0f}" for name in runs}
    floor = m["window"] + m["curl"]
    print(f"  {kind + ' time':9}  program {m['program']:6.1f} ms ({span['program']})"
          f"   minimal window {m['window']:6.1f} ms ({span['window']})"
          f" + curl {m['curl']:6.1f} ms ({span['curl']}) = {floor:6.1f} ms   program/floor {m['program'] / floor:.2f}")
PY
