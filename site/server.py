"""One threaded server on 127.0.0.1 that speaks HTTP and HTTPS on the same port.

The program builds "http://" + host and "https://" + host from one host, so both must be
answered on one port. A connection whose first byte is 0x16 (a TLS handshake record) is
wrapped with TLS, any other is plain HTTP.
"""

import http.server
import itertools
import re
import socket
import socketserver
import ssl
import sys
import threading
import time
import traceback

import garbage
from pages import Origin
from routes import HTML, Response

LISTEN_ADDRESS = "127.0.0.1"
TLS_HANDSHAKE = 0x16
# A connection that stays silent this long is dropped.
CONNECTION_TIMEOUT = 30


class Activity:
    """When the server last worked, so that it can stop by itself once left idle."""

    def __init__(self):
        self._lock = threading.Lock()
        self._busy = 0
        self._last = time.monotonic()

    def touch(self):
        with self._lock:
            self._last = time.monotonic()

    def __enter__(self):
        with self._lock:
            self._busy += 1

    def __exit__(self, *exc):
        with self._lock:
            self._busy -= 1
            self._last = time.monotonic()

    def idle_seconds(self):
        with self._lock:
            return 0.0 if self._busy else time.monotonic() - self._last


# A Host header that is a host name or IPv4 address with an optional port; any other (and
# none) is replaced by the listening address, since the pages write the host into addresses.
PLAUSIBLE_HOST = re.compile(r"[A-Za-z0-9.-]{1,253}(:[0-9]{1,5})?")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = CONNECTION_TIMEOUT
    # The header and the body go out in separate writes; with Nagle's algorithm the body
    # would wait for the client's delayed acknowledgement of the header (about 40 ms) on
    # every connection the client does not ask to close. Real servers turn it off too.
    disable_nagle_algorithm = True

    def version_string(self):
        return "memegrid-site/1.0"

    def origin(self):
        scheme = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
        host = self.headers.get("Host", "")
        if not PLAUSIBLE_HOST.fullmatch(host):
            host = f"{LISTEN_ADDRESS}:{self.server.server_address[1]}"
        return Origin(scheme, host)

    def answer(self, send_body):
        with self.server.activity:
            try:
                response = self.server.responder(self.origin(), self.path)
            except Exception:  # a fault of the site itself: say so, and keep serving
                traceback.print_exc(file=sys.stderr)
                response = Response(500, HTML, b"<h1>500</h1>")
            hostile = self.server.hostile
            if hostile is not None and hostile.applies(self.path):
                self.close_connection = True
                hostile.serve(self.connection, response, send_body)
                return
            self.send_response(response.status)
            self.send_header("Content-Type", response.content_type)
            self.send_header("Content-Length", str(len(response.body)))
            for name, value in response.headers.items():
                self.send_header(name, value)
            self.end_headers()
            if send_body:
                self.wfile.write(response.body)

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def log_message(self, format, *args):
        if self.server.log:
            super().log_message(format, *args)


class OnePortServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, responder, tls_context, garbage_mode=None, log=False, hostile=None):
        self.responder = responder
        self.hostile = hostile  # a hostile.Hostile, or None for honest answers
        self.tls_context = tls_context
        self.garbage_mode = garbage_mode
        self.log = log
        self.activity = Activity()
        self._connections = itertools.count(1)
        super().__init__((LISTEN_ADDRESS, port), Handler)

    def server_bind(self):
        # Plain TCP bind: HTTPServer's own would look up the host's name, which is not needed.
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]

    def finish_request(self, request, client_address):
        """Runs in the connection's own thread: tells TLS from plain HTTP, then serves."""
        self.activity.touch()
        connection = request
        try:
            request.settimeout(CONNECTION_TIMEOUT)
            first = request.recv(1, socket.MSG_PEEK)
            if not first:
                return
            if self.garbage_mode == "raw":
                request.recv(65536)
                request.sendall(garbage.raw_reply(next(self._connections)))
                return
            if first[0] == TLS_HANDSHAKE:
                with self.activity:
                    connection = self.tls_context.wrap_socket(request, server_side=True)
            self.RequestHandlerClass(connection, client_address, self)
        except OSError as error:  # resets, time-outs, failed handshakes: the client's business
            if self.log:
                print(f"{client_address[0]}:{client_address[1]} {error}", file=sys.stderr)
        finally:
            if connection is not request:
                connection.close()
            self.activity.touch()

    def handle_error(self, request, client_address):
        if self.log:
            super().handle_error(request, client_address)


def tls_context(certificate, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(certificate, key)
    return context


def stop_when_idle(server, idle_limit):
    """Shuts the server down once it has been idle for idle_limit seconds."""

    def watch():
        while server.activity.idle_seconds() < idle_limit:
            time.sleep(min(0.2, idle_limit / 4))
        server.shutdown()

    threading.Thread(target=watch, name="idle-exit", daemon=True).start()
