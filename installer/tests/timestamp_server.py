# SPDX-License-Identifier: MIT
# A time-stamp server (RFC 3161, over HTTP) on 127.0.0.1 for the signing tests: each request is
# answered by `openssl ts -reply`, signed with the given time-stamping certificate and key. It
# prints the port it listens on, then serves until it is ended. With --silent it is a server that
# accepts every connection and never answers, and prints a line for each connection it accepts.
#   python3 timestamp_server.py TSA_CERT.pem TSA_KEY.pem
#   python3 timestamp_server.py --silent
import http.server
import os
import signal
import socket
import subprocess
import sys
import tempfile

CONFIG = """\
[tsa]
default_tsa = tsa_config
[tsa_config]
serial = {serial}
crypto_device = builtin
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
"""


def main():
    # Ended by a signal, it still takes its scratch folder away.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    if sys.argv[1:] == ["--silent"]:
        silent()
        return
    if len(sys.argv) != 3:
        sys.exit("usage: timestamp_server.py TSA_CERT.pem TSA_KEY.pem | --silent")
    cert, key = (os.path.abspath(path) for path in sys.argv[1:])
    with tempfile.TemporaryDirectory() as work:
        serve(cert, key, work)


def silent():
    listener = socket.create_server(("127.0.0.1", 0))
    print(listener.getsockname()[1], flush=True)
    held = []  # open, unread and unanswered, until the server ends
    while True:
        connection, _ = listener.accept()
        held.append(connection)
        print("accepted", flush=True)


def serve(cert, key, work):
    config = os.path.join(work, "tsa.cnf")
    with open(config, "w") as file:
        file.write(CONFIG.format(serial=os.path.join(work, "serial")))
    with open(os.path.join(work, "serial"), "w") as file:
        file.write("01\n")

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            query = os.path.join(work, "query")
            reply = os.path.join(work, "reply")
            with open(query, "wb") as file:
                file.write(self.rfile.read(int(self.headers["Content-Length"])))
            made = subprocess.run(
                ["openssl", "ts", "-reply", "-config", config, "-queryfile", query,
                 "-signer", cert, "-inkey", key, "-out", reply],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if made.returncode != 0:
                self.send_error(500, "openssl ts could not answer")
                return
            with open(reply, "rb") as file:
                body = file.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    # One request at a time: the serial file and the scratch files are shared.
    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
