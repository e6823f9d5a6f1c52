#!/usr/bin/env python3
"""What pictures cost the program, against a minimal Qt 6 window measured in the same run.

    python3 bench/picture_bench.py [--build build] [--program PATH] [--port 18765]
                                   [--runs 3] [--seconds 20] [--only NAME,...]

Everything runs under its own Xvfb display, against the local meme site
(bench/bench_site.py, on the port the program was built for: see docs/site.md). Figures
are medians of --runs runs, printed next to their ratio to the baseline:

- idle:    CPU (share of one core) over --seconds with eight animated GIFs at 50 ms a frame
           on show, and context switches a second; against the minimal window's.
- rest:    resident memory at rest with the ordinary site; against the minimal window's.
- pages:   peak resident memory with a page of eight 4000 x 4000 PNGs and with a page of
           eight 500 x 500 GIFs of 150 frames; against the minimal window's memory.
- grid:    with a page of eight 150 x 150 GIFs of 300 frames at 50 ms, and with one of
           eight 400 x 400 GIFs of 300 frames at 50 ms, at pixel ratio 1 and 2
           (QT_SCALE_FACTOR, on a screen large enough for the doubled window): CPU over
           --seconds, peak and resident memory; against the minimal window's.
- bombs:   every picture of the site a picture bomb: time until the window shows, peak
           resident memory, and how long the program stays busy after a press on next (the
           window does not repaint meanwhile), and the longest stretch in which the UI thread
           never waited, from the window's first showing on; against the same figures with the
           ordinary site.
- cost:    the same with every PNG and JPEG a picture that lies about its decoding cost.
- junk:    the same with every picture 64 MiB of junk.
- hundred: a site whose list pages are 100 MB, with the site's own pictures and with
           pictures of 100 MB and more (PNGs followed by zeros, JPEGs without end; bench/
           bench_site.py hundred-mb-page and hundred-mb), all past the body limit: peak and
           resident memory once the first page is on show, against the minimal window's.
- paging:  with a page of eight 2400 x 2400 JPEGs of about 3 MB: one press on next, and five
           presses 0.1 s apart, each followed by a move of the pointer onto or off a tab every
           0.2 s (bench/hover_answer.cpp); the longest the window took to answer a move (it
           freezes meanwhile); against the same with the ordinary site. Needs Pillow.
- freeze:  with a page of eight GIFs of 300 one-colour frames (1000, 600 and 400 px in
           turn), one of eight video-like GIFs of 150 frames (480, 600 and 400 px), and one of
           eight 2400 x 2400 JPEGs, at Qt scale factor 1 and 2: the longest answer to a pointer
           move (bench/hover_answer.cpp) from the window's first showing on, after one press on
           next and after five presses 0.1 s apart, with the peak and resident memory at the
           end of each run; against the same with the ordinary site. Needs Pillow.
- decode:  each bomb file decoded on its own (bench/picture_decode_bench), time and peak
           memory, next to an ordinary picture of the same kind.

Needs Xvfb and xdotool.
"""

import argparse
import contextlib
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
TICKS = os.sysconf("SC_CLK_TCK")
# The main window's next button (搜索_下一页), in window coordinates: panel 6,56 + 314,480.
NEXT_BUTTON = (6 + 314 + 32, 56 + 480 + 16)
# The favourites tab (按钮_收藏, 288,6 57x45) turns cyan while the pointer is within its zone.
TAB_AREA, TAB_ON, TAB_OFF = (288, 6, 57, 45), (288 + 30, 6 + 20), (288 + 45, 6 + 20)


# How long the freeze figures probe the window; an answer that never came within it counts
# as this long.
FREEZE_SECONDS = 15

# The pages of the freeze figures (bench/bench_site.py workloads).
FREEZE_PAGES = (("colour-gif", "eight GIFs of 300 one-colour frames, 1000/600/400 px"),
                ("video-gif", "eight video-like GIFs of 150 frames, 480/600/400 px"),
                ("big-jpeg", "eight 2400x2400 JPEGs"))


def cpu_seconds(pid):
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def status_field(pid, name):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(name + ":"):
            return int(line.split()[1])
    return 0


def mib(pid, name):
    return status_field(pid, name) / 1024


def switches(pid):
    return status_field(pid, "voluntary_ctxt_switches") + status_field(pid, "nonvoluntary_ctxt_switches")


@contextlib.contextmanager
def xvfb(screen="1024x768x24"):
    display = next(n for n in range(140, 400) if not pathlib.Path(f"/tmp/.X{n}-lock").exists())
    server = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", screen, "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.time() + 10
        while not pathlib.Path(f"/tmp/.X11-unix/X{display}").exists() and time.time() < deadline:
            time.sleep(0.05)
        yield f":{display}"
    finally:
        server.terminate()
        server.wait()


@contextlib.contextmanager
def site(workload, port):
    state = tempfile.mkdtemp(prefix="picture-bench-site-")
    process = subprocess.Popen([sys.executable, str(ROOT / "bench" / "bench_site.py"), workload,
                                "--port", str(port), "--state-dir", state, "--idle-exit", "600"],
                               stdout=subprocess.PIPE, text=True)
    try:
        first = process.stdout.readline()
        if not first.startswith("port"):
            raise SystemExit(f"the bench site ({workload}) did not start on port {port}: is another running?")
        ca = process.stdout.readline().split(" ", 1)[1].strip()
        yield ca
    finally:
        process.terminate()
        process.wait()


def visible_window(pid, display, timeout=300):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               env={**os.environ, "DISPLAY": display}, capture_output=True, text=True)
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.05)
    return None


@contextlib.contextmanager
def launched(command, display, ca=None, scale=1):
    env = {**os.environ, "DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "QT_SCALE_FACTOR": str(scale)}
    if ca:
        env["SSL_CERT_FILE"] = ca
    started = time.time()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = visible_window(process.pid, display)
        yield process, window, time.time() - started
    finally:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class FreezeWatch:
    """Samples the program's main thread, its UI thread, every 10 ms from the start and keeps
    the longest stretch in which it was never seen waiting: the window does not repaint
    during such a stretch. A thread that waits for the network counts as waiting; one that
    is runnable but not given a core (a loaded machine) counts as busy."""

    def __init__(self, pid):
        self.pid, self.longest, self.running = pid, 0.0, True
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.thread.start()

    def watch(self):
        busy_since = None
        while self.running:
            try:
                state = pathlib.Path(f"/proc/{self.pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
            except OSError:
                break
            now = time.time()
            if state in "RD":
                busy_since = busy_since or now
            elif busy_since is not None:
                self.longest, busy_since = max(self.longest, now - busy_since), None
            time.sleep(0.01)
        if busy_since is not None:
            self.longest = max(self.longest, time.time() - busy_since)

    def stop(self):
        self.running = False
        self.thread.join()
        return self.longest


def busy_after(pid, action, window=0.5, busy_share=0.25, limit=300):
    """Seconds from the action until the process's CPU use over `window` seconds falls below
    `busy_share` of a core: how long the program stays busy (its animations stay below)."""
    start = time.time()
    action()
    samples = [(time.time(), cpu_seconds(pid))]
    while samples[-1][0] - start < limit:
        time.sleep(0.05)
        samples.append((time.time(), cpu_seconds(pid)))
        now, used = samples[-1]
        then, used_then = next((t, c) for t, c in reversed(samples) if now - t >= window) \
            if now - samples[0][0] >= window else (None, None)
        if then is not None and (used - used_then) / (now - then) < busy_share:
            return max(then - start, 0.0)
    return limit


def idle_figures(command, display, ca, seconds, settle, scale=1):
    with launched(command, display, ca, scale) as (process, _, _):
        time.sleep(settle)
        cpu, ctx, start = cpu_seconds(process.pid), switches(process.pid), time.time()
        time.sleep(seconds)
        elapsed = time.time() - start
        return {"cpu": (cpu_seconds(process.pid) - cpu) / elapsed * 100,
                "ctx": (switches(process.pid) - ctx) / elapsed,
                "rss": mib(process.pid, "VmRSS"), "peak": mib(process.pid, "VmHWM")}


def program_figures(program, display, ca, settle, press_next):
    with launched([program], display, ca) as (process, window, shown):
        freezes = FreezeWatch(process.pid)
        time.sleep(settle)
        figures = {"shown": shown, "rss": mib(process.pid, "VmRSS")}
        if press_next and window:
            env = {**os.environ, "DISPLAY": display}

            def click():
                subprocess.run(["xdotool", "mousemove", "--window", window, *map(str, NEXT_BUTTON),
                                "click", "1"], env=env, check=True)

            figures["busy"] = busy_after(process.pid, click)
            time.sleep(1)
        figures["peak"] = mib(process.pid, "VmHWM")
        figures["freeze"] = freezes.stop()
        return figures


def paging_freeze(program, hover_answer, display, ca, settle, presses, seconds=8, scale=1):
    """The longest answer to a pointer move after `presses` presses on next 0.1 s apart (with
    none, from the window's first showing on), the first answer, and the peak and resident
    memory at the end."""
    with launched([program], display, ca, scale) as (process, window, _):
        if not window:
            raise SystemExit(f"the program showed no window on {display}")
        time.sleep(settle)

        def point(values):
            return ",".join(str(value * scale) for value in values)

        answered = subprocess.run(
            [hover_answer, window, point(TAB_ON), point(TAB_OFF), point(TAB_AREA), point(NEXT_BUTTON),
             str(presses), "0.1", str(seconds)],
            env={**os.environ, "DISPLAY": display}, capture_output=True, text=True)
        if answered.returncode != 0:
            # A window that never answered the first move within the whole probe.
            return float(seconds), float(seconds), mib(process.pid, "VmHWM"), mib(process.pid, "VmRSS")
        longest, first, _ = answered.stdout.split()
        return float(longest), float(first), mib(process.pid, "VmHWM"), mib(process.pid, "VmRSS")


def median(runs, key):
    return statistics.median(run[key] for run in runs)


def ratio(value, base):
    return f"{value / base:7.2f}x" if base > 0 else "    n/a"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build")
    parser.add_argument("--program", type=pathlib.Path, help="the program (default BUILD/memegrid)")
    parser.add_argument("--port", type=int, default=18765, help="the site port the program was built for")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--settle", type=float, default=6, help="seconds before measuring")
    parser.add_argument("--scales", type=lambda text: [int(v) for v in text.split(",")], default=[1, 2],
                        help="the Qt scale factors of the freeze figures")
    parser.add_argument("--only", default="idle,rest,pages,grid,bombs,cost,junk,hundred,paging,freeze,decode")
    arguments = parser.parse_args(argv)
    program = str(arguments.program or arguments.build / "memegrid")
    minimal = [str(arguments.build / "minimal_qt_window")]
    wanted = set(arguments.only.split(","))
    runs = range(arguments.runs)

    with xvfb() as display:
        baseline = [idle_figures(minimal, display, None, arguments.seconds if "idle" in wanted else 1,
                                 arguments.settle / 2) for _ in runs]
        base_cpu, base_rss = median(baseline, "cpu"), median(baseline, "rss")
        print(f"minimal Qt window: CPU {base_cpu:6.2f} % of a core, {median(baseline, 'ctx'):7.1f} switches/s, "
              f"resident {base_rss:7.1f} MiB")

        if "idle" in wanted:
            with site("gif50", arguments.port) as ca:
                figures = [idle_figures([program], display, ca, arguments.seconds, arguments.settle) for _ in runs]
            cpu = median(figures, "cpu")
            print(f"eight GIFs at 50 ms: CPU {cpu:6.2f} % of a core (+{cpu - base_cpu:5.2f} points, "
                  f"ratio {ratio(max(cpu, 0.01), max(base_cpu, 0.01))}), {median(figures, 'ctx'):7.1f} switches/s, "
                  f"resident {median(figures, 'rss'):7.1f} MiB ({ratio(median(figures, 'rss'), base_rss)})")

        hostile_sites = [(workload, label) for workload, label in
                         (("bombs", "bomb site"), ("cost", "cost-bomb site"), ("junk", "junk site"))
                         if workload in wanted]
        if "rest" in wanted or hostile_sites:
            with site("ordinary", arguments.port) as ca:
                ordinary = [program_figures(program, display, ca, arguments.settle, bool(hostile_sites))
                            for _ in runs]
            rss = median(ordinary, "rss")
            print(f"at rest, ordinary site: resident {rss:7.1f} MiB ({ratio(rss, base_rss)} the minimal window's)")

        if "pages" in wanted:
            for workload, label in (("big-png", "eight 4000x4000 PNGs"), ("long-gif", "eight 500x500 GIFs of 150 frames")):
                with site(workload, arguments.port) as ca:
                    figures = [program_figures(program, display, ca, arguments.settle, False) for _ in runs]
                peak = median(figures, "peak")
                print(f"{label}: peak resident {peak:7.1f} MiB ({ratio(peak, base_rss)} the minimal window's), "
                      f"resident after {median(figures, 'rss'):7.1f} MiB")

        if "grid" in wanted:
            for workload, side in (("grid-gif", 150), ("large-gif", 400)):
                for scale in (1, 2):
                    with xvfb("2048x1536x24") as large, site(workload, arguments.port) as ca:
                        figures = [idle_figures([program], large, ca, arguments.seconds, arguments.settle, scale)
                                   for _ in runs]
                    cpu, peak = median(figures, "cpu"), median(figures, "peak")
                    print(f"eight {side}x{side} GIFs of 300 frames at ratio {scale}: CPU {cpu:6.2f} % of a core "
                          f"(+{cpu - base_cpu:5.2f} points), peak resident {peak:7.1f} MiB "
                          f"({ratio(peak, base_rss)} the minimal window's), resident "
                          f"{median(figures, 'rss'):7.1f} MiB")

        if "hundred" in wanted:
            for workload, label in (("hundred-mb-page", "100 MB list page"),
                                    ("hundred-mb", "100 MB list page and pictures")):
                with site(workload, arguments.port) as ca:
                    figures = [program_figures(program, display, ca, arguments.settle, False) for _ in runs]
                peak = median(figures, "peak")
                print(f"{label}: peak resident {peak:7.1f} MiB ({ratio(peak, base_rss)} the minimal "
                      f"window's), resident after {median(figures, 'rss'):7.1f} MiB")

        for workload, site_label in hostile_sites:
            with site(workload, arguments.port) as ca:
                bombed = [program_figures(program, display, ca, arguments.settle, True) for _ in runs]
            for key, label, unit in (("shown", "window shown after", "s"), ("peak", "peak resident", "MiB"),
                                     ("busy", "busy after next", "s"), ("freeze", "longest freeze", "s")):
                value, base = median(bombed, key), median(ordinary, key)
                print(f"{site_label}: {label} {value:8.2f} {unit} (ordinary site {base:8.2f} {unit}, "
                      f"ratio {ratio(value, base)})")

        if "paging" in wanted:
            hover_answer = str(arguments.build / "bench_hover_answer")
            for presses, label in ((1, "one press on next"), (5, "five presses on next 0.1 s apart")):
                freezes = {}
                for workload in ("ordinary", "big-jpeg"):
                    with site(workload, arguments.port) as ca:
                        freezes[workload] = [paging_freeze(program, hover_answer, display, ca, arguments.settle,
                                                           presses) for _ in runs]
                for at, figure in ((0, "longest answer"), (1, "first answer from the first press")):
                    values = [run[at] for run in freezes["big-jpeg"]]
                    value = statistics.median(values)
                    base = statistics.median(run[at] for run in freezes["ordinary"])
                    print(f"eight 2400x2400 JPEGs, {label}: {figure} {value:6.2f} s "
                          f"(runs {', '.join(f'{v:.2f}' for v in values)}; ordinary site {base:6.2f} s, "
                          f"ratio {ratio(value, base)})")

    if "freeze" in wanted:
        hover_answer = str(arguments.build / "bench_hover_answer")
        steps = ((0, "at start"), (1, "one press on next"), (5, "five presses on next 0.1 s apart"))
        for scale in arguments.scales:
            with xvfb("2048x1536x24") as large:
                base = {}
                with site("ordinary", arguments.port) as ca:
                    for presses, _ in steps:
                        base[presses] = [paging_freeze(program, hover_answer, large, ca, 0 if presses == 0 else
                                                       arguments.settle, presses, FREEZE_SECONDS, scale) for _ in runs]
                for workload, label in FREEZE_PAGES:
                    with site(workload, arguments.port) as ca:
                        for presses, step in steps:
                            figures = [paging_freeze(program, hover_answer, large, ca, 0 if presses == 0 else
                                                     arguments.settle, presses, FREEZE_SECONDS, scale)
                                       for _ in runs]
                            longest = statistics.median(run[0] for run in figures)
                            ordinary = statistics.median(run[0] for run in base[presses])
                            print(f"{label} at scale {scale}, {step}: longest answer {longest:6.2f} s "
                                  f"(runs {', '.join(f'{run[0]:.2f}' for run in figures)}; ordinary site "
                                  f"{ordinary:6.2f} s, ratio {ratio(longest, ordinary)}), peak "
                                  f"{statistics.median(run[2] for run in figures):6.1f} MiB, resident at the "
                                  f"end {statistics.median(run[3] for run in figures):6.1f} MiB")
                            sys.stdout.flush()

    if "decode" in wanted:
        folder = pathlib.Path(tempfile.mkdtemp(prefix="picture-bench-bombs-"))
        subprocess.run([sys.executable, str(ROOT / "site" / "bombs.py"), str(folder)], check=True)
        ordinary_files = [ROOT / "site" / "pictures" / name
                          for name in ("01-panda.gif", "02-cat.png", "04-fish.jpg", "06-haha.bmp")]
        files = ordinary_files + sorted(folder.iterdir())
        print("decoding (median of runs; peak = resident memory one decoding adds):")
        sys.stdout.flush()
        subprocess.run([str(arguments.build / "picture_decode_bench"), "--runs", "5", *map(str, files)], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
