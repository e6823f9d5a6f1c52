#!/usr/bin/env python3
"""What one page exchange costs the program beyond the network's own time.

Starts the local meme site, then times, alternately in one run, the program (build/
https_exchange, one process fetching N list pages, each on a fresh connection, through the
HTTP exchange alone and through the whole page fetch) and curl's command line fetching the
same N addresses on fresh connections (Connection: close),
for 1 page and for N pages, over HTTPS and plain HTTP. Prints medians of the wall time and of
the CPU time (user and system: the program's own time, which a loaded machine or the site's
own pace does not change), their ratio, and the cost of one more exchange (the N-page time
less the 1-page time, over N - 1) for both.

    python3 bench/https_exchange.py [--build build] [--pages 20] [--runs 7]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def start_site(state_dir):
    site = subprocess.Popen(
        [sys.executable, os.path.join(ROOT, "site", "meme_site.py"), "--port", "0",
         "--idle-exit", "60", "--state-dir", state_dir],
        stdout=subprocess.PIPE, text=True)
    port = int(site.stdout.readline().split()[1])
    ca = site.stdout.readline().split(None, 1)[1].strip()
    return site, port, ca


def timed(command, env):
    """Wall time and CPU time (user and system) of one run, in milliseconds."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = (time.perf_counter() - start) * 1000.0
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{command[0]} failed with status {process.returncode}")
    return wall, (usage.ru_utime + usage.ru_stime) * 1000.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--pages", type=int, default=20)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    program = os.path.join(args.build, "https_exchange")
    if not os.access(program, os.X_OK):
        sys.exit(f"{program} is missing: cmake --build {args.build} --target https_exchange")

    with tempfile.TemporaryDirectory() as state_dir:
        site, port, ca = start_site(state_dir)
        try:
            env = dict(os.environ, SSL_CERT_FILE=ca)
            for scheme, mode in (("https", "exchange"), ("https", "page"),
                                 ("http", "exchange"), ("http", "page")):
                base = f"{scheme}://127.0.0.1:{port}"

                def ours(n):
                    return [program, base, str(n), mode]

                def floor(n):
                    urls = [f"{base}/photo/list/?page={p}" for p in range(1, n + 1)]
                    return ["curl", "-sS", "--fail", "--cacert", ca,
                            "-H", "Connection: close"] + urls

                commands = {("program", 1): ours(1), ("program", args.pages): ours(args.pages),
                            ("curl", 1): floor(1), ("curl", args.pages): floor(args.pages)}
                for command in commands.values():  # warm the site's page cache and the disk
                    timed(command, env)
                runs = {key: [] for key in commands}
                for _ in range(args.runs):
                    for key, command in commands.items():
                        runs[key].append(timed(command, env))
                n = args.pages
                print(f"{scheme}, {mode}: {n} pages, medians of {args.runs} runs")
                for index, what in ((0, "wall"), (1, "CPU")):
                    median = {key: statistics.median(run[index] for run in values)
                              for key, values in runs.items()}
                    ratio = median[("program", n)] / median[("curl", n)]
                    per_ours = (median[("program", n)] - median[("program", 1)]) / (n - 1)
                    per_curl = (median[("curl", n)] - median[("curl", 1)]) / (n - 1)
                    print(f"  {what:4}  {n} pages: program {median[('program', n)]:7.1f} ms"
                          f"  curl {median[('curl', n)]:7.1f} ms  ratio {ratio:5.2f}"
                          f" | one more exchange: program {per_ours:6.2f} ms"
                          f"  curl {per_curl:6.2f} ms  difference {per_ours - per_curl:6.2f} ms")
        finally:
            site.terminate()
            site.wait()


if __name__ == "__main__":
    main()
