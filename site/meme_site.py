#!/usr/bin/env python3
"""The local meme site: a real HTTP and HTTPS server on 127.0.0.1 with the latest photos,
picture sets, templates, keyword search, the announcement, the forum thread and the share
and group pages that memegrid reads. It is the demo's default site and the tests' fixture.

    python3 site/meme_site.py [--port 18765] [--announced-version 1.7] [--idle-exit SECONDS]
                              [--state-dir DIR] [--read-count N] [--garbage [raw|http|html]]
                              [--hostile drip[:BYTES[:SECONDS[:LENGTH]]]|stall|endless] [--hostile-match REGEX]
                              [--bombs [size|cost|junk]] [--log]

Its first line on stdout is "port N" (the port it listens on, useful with --port 0), its
second "ca PATH" (the CA certificate to trust through SSL_CERT_FILE). See docs/site.md.
"""

import argparse
import os
import pathlib
import re
import signal
import sys

import bombs
import certificates
import garbage
import hostile
import routes
import server
from pool import POOL

HERE = pathlib.Path(__file__).resolve().parent
DEFAULT_PORT = 18765
DEFAULT_VERSION = "1.7"  # the program's own version: no update offer
DEFAULT_READ_COUNT = 1234


def load_pictures():
    folder = HERE / "pictures"
    files = {picture.file_name: (folder / picture.file_name).read_bytes() for picture in POOL}
    for name in routes.STATIC_TYPES:
        files["static/" + name] = (folder / "static" / name).read_bytes()
    return files


def hostile_mode(text):
    try:
        return hostile.parse_mode(text)
    except ValueError as error:
        raise argparse.ArgumentTypeError(str(error)) from None


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="The local meme site for memegrid (127.0.0.1 only).")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT,
                        help=f"port for HTTP and HTTPS alike (default {DEFAULT_PORT}; 0 picks a free one)")
    parser.add_argument("--announced-version", default=DEFAULT_VERSION,
                        help=f"the latest version the announcement names (default {DEFAULT_VERSION})")
    parser.add_argument("--read-count", type=int, default=DEFAULT_READ_COUNT,
                        help=f"the forum thread's read count at its first view (default {DEFAULT_READ_COUNT})")
    parser.add_argument("--state-dir", type=pathlib.Path, default=HERE / ".state",
                        help="where the test CA and the server certificate are kept (default site/.state)")
    parser.add_argument("--idle-exit", type=float, metavar="SECONDS",
                        help="stop after this many seconds without a request")
    parser.add_argument("--garbage", nargs="?", const="http", choices=garbage.MODES,
                        help="answer garbage instead of the site (default kind: http)")
    parser.add_argument("--hostile", type=hostile_mode, metavar="drip[:BYTES[:SECONDS[:LENGTH]]]|stall|endless",
                        default=os.environ.get("MEME_SITE_HOSTILE") or None,
                        help="answer slowly, never, or without end (also MEME_SITE_HOSTILE; off by default)")
    parser.add_argument("--hostile-match", metavar="REGEX", default=os.environ.get("MEME_SITE_HOSTILE_MATCH") or None,
                        help="only addresses this finds get hostile answers (also MEME_SITE_HOSTILE_MATCH)")
    parser.add_argument("--bombs", nargs="?", const="size", choices=bombs.KINDS,
                        default="size" if os.environ.get("MEME_SITE_BOMBS") == "1" else None,
                        help="answer every uploaded picture with a picture bomb: one that declares a huge size "
                             "(the default kind; also MEME_SITE_BOMBS=1), one that lies about its cost, or junk")
    parser.add_argument("--log", action="store_true", help="log every request on stderr")
    arguments = parser.parse_args(argv)
    if arguments.hostile is not None and arguments.hostile_match is not None:
        try:
            arguments.hostile.match = re.compile(arguments.hostile_match)
        except re.error as error:
            parser.error(f"--hostile-match is no regular expression: {error}")
    if not 0 <= arguments.port <= 65535:
        parser.error("--port must lie between 0 and 65535")
    if arguments.idle_exit is not None and arguments.idle_exit <= 0:
        parser.error("--idle-exit must be above 0")
    return arguments


def main(argv=None):
    arguments = parse_arguments(argv)
    try:
        ca, certificate, key = certificates.ensure_certificates(arguments.state_dir)
    except (OSError, certificates.CertificateError) as error:
        print(f"meme_site: cannot make the TLS certificates: {error}", file=sys.stderr)
        return 1

    site = routes.Site(load_pictures(), arguments.announced_version, arguments.read_count)
    responder = site.respond
    if arguments.garbage == "http":
        def responder(origin, target):
            return garbage.noise_response(target)
    elif arguments.garbage == "html":
        responder = garbage.BrokenSite(site).respond
    if arguments.bombs:
        responder = bombs.wrap(responder, site.pictures, arguments.bombs)

    try:
        httpd = server.OnePortServer(arguments.port, responder, server.tls_context(certificate, key),
                                     arguments.garbage, arguments.log,
                                     arguments.hostile)
    except OSError as error:
        print(f"meme_site: cannot listen on {server.LISTEN_ADDRESS}:{arguments.port}: {error}", file=sys.stderr)
        return 1

    print(f"port {httpd.server_address[1]}", flush=True)
    print(f"ca {ca}", flush=True)
    if arguments.idle_exit is not None:
        server.stop_when_idle(httpd, arguments.idle_exit)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        httpd.serve_forever(poll_interval=0.2)
    except (KeyboardInterrupt, SystemExit):
        pass
    finally:
        httpd.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
