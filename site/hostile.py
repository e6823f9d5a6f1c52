"""Hostile answers, for the program's time-out and memory tests; off unless asked for.

drip[:BYTES[:SECONDS[:LENGTH]]]
                        the whole response (status line, headers, body) goes out BYTES
                        bytes every SECONDS seconds (default 50 bytes every 2 s); with
                        LENGTH, a shorter body is padded with filler to LENGTH bytes, so
                        that a pool picture travels at the size of a large one (decoders
                        stop at the picture's own end)
stall                   the request is read and never answered; the connection stays open
                        until the client leaves
endless                 the status line and headers without a length, the page's body, then
                        filler without end, as fast as the client reads

Only the addresses that --hostile-match (a regular expression searched in the request
target) finds get them; without it every address does. A hostile answer always ends by
closing the connection.
"""

import http.client
import re
import select
import time

MODES = ("drip", "stall", "endless")
DEFAULT_DRIP_BYTES = 50
DEFAULT_DRIP_SECONDS = 2.0
# Nothing hostile lasts longer: a stalled or endless connection is let go after this.
LONGEST_SECONDS = 600
FILLER = b"<!-- memegrid hostile filler -->\n" * 2048
# The most a dripped body is padded to: a large picture's size, with room to spare.
MAX_DRIP_LENGTH = 64 << 20


class Hostile:
    def __init__(self, mode, drip_bytes=DEFAULT_DRIP_BYTES, drip_seconds=DEFAULT_DRIP_SECONDS,
                 drip_length=None):
        self.mode = mode
        self.match = None  # a compiled pattern: only the targets it finds; None: every target
        self.drip_bytes = drip_bytes
        self.drip_seconds = drip_seconds
        self.drip_length = drip_length  # pad a dripped body to this many bytes; None: as it is

    def applies(self, target):
        return self.match is None or self.match.search(target) is not None

    def serve(self, connection, response, send_body):
        """Answers on `connection` (a socket, plain or TLS) in the hostile way."""
        deadline = time.monotonic() + LONGEST_SECONDS
        try:
            if self.mode == "stall":
                _wait_for_client_to_leave(connection, deadline)
            elif self.mode == "drip":
                body = _padded(response.body, self.drip_length)
                data = _head(response, len(body)) + (body if send_body else b"")
                for start in range(0, len(data), self.drip_bytes):
                    if start:
                        time.sleep(self.drip_seconds)
                    connection.sendall(data[start:start + self.drip_bytes])
            else:
                connection.sendall(_head(response, None) + (response.body if send_body else b""))
                while send_body and time.monotonic() < deadline:
                    connection.sendall(FILLER)
        except OSError:  # the client went away: that is how a hostile answer usually ends
            pass


def parse_mode(text):
    """A Hostile from "drip[:BYTES[:SECONDS[:LENGTH]]]", "stall" or "endless"; ValueError
    otherwise."""
    name, *numbers = text.split(":")
    if name not in MODES or (numbers and name != "drip") or len(numbers) > 3:
        raise ValueError(f"not a hostile mode: {text!r} (drip[:BYTES[:SECONDS[:LENGTH]]], stall or endless)")
    drip_bytes = int(numbers[0]) if numbers else DEFAULT_DRIP_BYTES
    drip_seconds = float(numbers[1]) if len(numbers) > 1 else DEFAULT_DRIP_SECONDS
    drip_length = int(numbers[2]) if len(numbers) > 2 else None
    if drip_bytes < 1 or drip_seconds < 0:
        raise ValueError("a drip sends at least one byte at a time, at no negative interval")
    if drip_length is not None and not 0 <= drip_length <= MAX_DRIP_LENGTH:
        raise ValueError(f"a dripped body is padded to at most {MAX_DRIP_LENGTH} bytes")
    return Hostile(name, drip_bytes, drip_seconds, drip_length)


def _padded(body, length):
    if length is None or len(body) >= length:
        return body
    filler = FILLER * (-(-(length - len(body)) // len(FILLER)))
    return body + filler[:length - len(body)]


def _head(response, length):
    reason = http.client.responses.get(response.status, "Unknown")
    lines = [f"HTTP/1.1 {response.status} {reason}", f"Content-Type: {response.content_type}"]
    if length is not None:
        lines.append(f"Content-Length: {length}")
    lines += [f"{name}: {value}" for name, value in response.headers.items()]
    lines.append("Connection: close")
    return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")


def _wait_for_client_to_leave(connection, deadline):
    while time.monotonic() < deadline:
        readable, _, _ = select.select([connection], [], [], 0.5)
        if readable and not connection.recv(4096):
            return
