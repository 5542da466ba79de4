#!/usr/bin/env python3
"""A web server that never answers, for feedback_e2e.sh: it takes each connection, writes the request's first line
to LOG, keeps the connection open for HOLD seconds without a word and closes it (as an unreachable server looks to
the program). Usage: silent_server.py PORT-FILE LOG HOLD; the port it listens on is written to PORT-FILE."""
import os
import socket
import sys
import threading
import time


def main():
    port_file, log, hold = sys.argv[1], sys.argv[2], float(sys.argv[3])
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    with open(port_file + ".part", "w") as f:
        f.write(str(server.getsockname()[1]))
    os.rename(port_file + ".part", port_file)
    lock = threading.Lock()

    def serve(conn):
        conn.settimeout(hold)
        try:
            first = conn.recv(400).split(b"\r\n")[0].decode("latin-1")
        except OSError:
            first = "?"
        with lock, open(log, "a") as f:
            f.write(first + "\n")
        time.sleep(hold)
        conn.close()

    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    main()
