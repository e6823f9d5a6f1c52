#!/usr/bin/env python3
"""A web chat page stand-in for the paste test, on 127.0.0.1 only.

It serves one page whose whole face is an editable box. When something is pasted into the
box, the page posts the box's HTML back. The server prints one line per event on stdout:
"port N" once it listens, "ready" when the page has loaded, "request PATH" for every other
request the browser makes (a pasted picture that the browser fetches from the site shows
here), and "pasted HTML" (the HTML as a JSON string, on one line). It ends by itself after
--idle-exit seconds without a request.
"""

import argparse
import http.server
import json
import sys

PAGE = b"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>chat</title></head>
<body style="margin:0">
<div id="chat" contenteditable="true" style="width:100vw;height:100vh"></div>
<script>
const chat = document.getElementById("chat");
chat.focus();
chat.addEventListener("paste", () => setTimeout(() => {
    fetch("/pasted", {method: "POST", body: chat.innerHTML});
}, 300));
fetch("/ready", {method: "POST", body: ""});
</script>
</body></html>
"""


def say(line):
    print(line, flush=True)


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", kind="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/":
            self.reply(200, PAGE, "text/html; charset=utf-8")
            return
        if self.path != "/favicon.ico":
            say("request " + self.path)
        self.reply(404)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path == "/ready":
            say("ready")
        elif self.path == "/pasted":
            say("pasted " + json.dumps(body.decode("utf-8", "replace")))
        else:
            say("request " + self.path)
        self.reply(204)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--idle-exit", type=float, default=60)
    args = parser.parse_args()
    # Threads: a connection the browser opens ahead and leaves silent blocks no other.
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.timeout = args.idle_exit
    idle = []
    server.handle_timeout = lambda: idle.append(True)
    say("port %d" % server.server_address[1])
    while not idle:
        server.handle_request()
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
