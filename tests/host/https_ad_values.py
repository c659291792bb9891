#!/usr/bin/env python3
"""The ad values over HTTPS, trusting a certificate folder laid out as a phone's store.

A test CA is made with the openssl command, a loopback TLS server (Python's ssl module) serves
the ad values with a certificate that CA signed, and the CA is laid out as Android lays out its
system store: a file named by the OLD subject hash (`openssl x509 -subject_hash_old`) plus ".0",
holding the PEM block followed by the certificate as text. The headless host, told of the folder
with --cert-folder (what EmberServices.nativeSetCertificateFolder does on a phone), stores the
value the server sends. With another CA in the folder, or none, every request fails cleanly: one
log line each, and the value stored before is kept.

    https_ad_values.py --mine build/test/hosts/mine/mine --assets build/test/assets
"""
import argparse
import http.server
import json
import pathlib
import sqlite3
import ssl
import subprocess
import sys
import tempfile
import threading
import time

AD_RATIO_KEY = "KEY_AD_RATIO"  # the value of request id 11
REQUESTS = 8                   # one a launch for each of ids 11 to 18
SERVED = "37"
KEPT = 44


def openssl(*args):
    return subprocess.run(["openssl", *map(str, args)], check=True, capture_output=True, text=True).stdout


def make_ca(folder, name):
    key, pem = folder / f"{name}.key", folder / f"{name}.pem"
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", pem, "-days", "2",
            "-subj", f"/O=Mine tests/CN=Mine test CA {name}",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return key, pem


def make_server_certificate(folder, ca_key, ca_pem):
    key, csr, pem, ext = (folder / n for n in ("server.key", "server.csr", "server.pem", "server.ext"))
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    ext.write_text("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial", "-out", pem,
            "-days", "2", "-extfile", ext)
    return key, pem


def lay_out_as_android(folder, ca_pem):
    """One file named by the old subject hash: the PEM block, then the certificate as text."""
    folder.mkdir()
    old_hash = openssl("x509", "-subject_hash_old", "-noout", "-in", ca_pem).strip()
    new_hash = openssl("x509", "-subject_hash", "-noout", "-in", ca_pem).strip()
    # The layout's point: OpenSSL's own folder lookup (by the new hash) would not find this file.
    assert old_hash != new_hash, (old_hash, new_hash)
    text = openssl("x509", "-in", ca_pem, "-noout", "-text")
    (folder / f"{old_hash}.0").write_text(ca_pem.read_text() + text)
    return folder


class Server:
    """A loopback HTTPS server answering every ad-value request; counts the requests it read."""

    def __init__(self, key, pem):
        self.requests = []
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                outer.requests.append(self.path)
                body = (SERVED if "id=11" in self.path else "50").encode()
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(pem, key)
        self.httpd.socket = context.wrap_socket(self.httpd.socket, server_side=True)
        self.url = f"https://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()


class Mine:
    """The headless host driven line by line (every line answered by one line)."""

    def __init__(self, args):
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)

    def line(self, text):
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()
        while True:
            answer = self.process.stdout.readline()
            if not answer:
                raise RuntimeError(f"the host ended at {text!r}: {self.process.stderr.read()}")
            if not answer.startswith("host:"):
                if answer.strip() != "ok":
                    raise RuntimeError(f"{text!r}: {answer.strip()}")
                return

    def dump(self, path):
        self.line(f"dump {path}")
        return json.loads(path.read_text(encoding="utf-8"))

    def end(self):
        self.process.stdin.close()
        status = self.process.wait(timeout=60)
        return status, self.process.stderr.read()


def stored(store, key):
    with sqlite3.connect(f"file:{store}?mode=ro", uri=True) as db:
        row = db.execute("select value from kv where key = ?", (key,)).fetchone()
    return None if row is None else str(row[0])


def launch(args, server, folder, store):
    return Mine([args.mine, "--headless", "--no-draw", "--script", "-", "--data", args.assets, "--store", str(store),
                 "--lang", "en", "--ad-server", server.url, "--cert-folder", str(folder)])


def play_until(mine, done, deadline_seconds=60):
    """Frames (a tenth of a second of game time each line) until done() or the deadline."""
    deadline = time.monotonic() + deadline_seconds
    while not done() and time.monotonic() < deadline:
        mine.line("frames 6")
        time.sleep(0.02)
    return done()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mine", required=True)
    parser.add_argument("--assets", required=True)
    args = parser.parse_args()
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory(prefix="mine-https-") as tmp:
        work = pathlib.Path(tmp)
        ca_key, ca_pem = make_ca(work, "trusted")
        _, other_pem = make_ca(work, "other")
        server = Server(*make_server_certificate(work, ca_key, ca_pem))
        try:
            # The server's CA in the folder: the value arrives and is stored.
            folder = lay_out_as_android(work / "cacerts", ca_pem)
            store = work / "trusted.sqlite"
            mine = launch(args, server, folder, store)
            arrived = play_until(mine, lambda: len(server.requests) == REQUESTS and store.exists() and
                                 stored(store, AD_RATIO_KEY) == SERVED)
            log = mine.dump(work / "trusted.json")["log"]
            status, errors = mine.end()
            check(status == 0, f"the host ended with {status}: {errors}")
            check(arrived, f"the served value never arrived over HTTPS; the log: {log}")
            check(f"net: HTTPS trusts the 1 certificates of {folder}" in log, f"the folder was not read: {log}")
            check(not any(line.startswith("error buffer:") for line in log), f"a request failed: {log}")
            served = len(server.requests)
            print(f"trusted: {served} requests served over HTTPS, {AD_RATIO_KEY} = {stored(store, AD_RATIO_KEY)}")
            check(served == REQUESTS, f"the server read {served} requests, not {REQUESTS}")

            # Another CA in the folder, or no certificate at all: every request fails with a log
            # line, and the value stored before stays.
            empty = work / "empty-cacerts"
            empty.mkdir()
            (empty / "README").write_text("no certificate here\n")
            for name, untrusted, read_line in (
                    ("another CA", lay_out_as_android(work / "wrong-cacerts", other_pem), "HTTPS trusts the 1 certificates"),
                    ("no certificate", empty, "no certificates in")):
                store = work / f"{untrusted.name}.sqlite"
                with sqlite3.connect(store) as db:
                    db.execute("create table kv(key text primary key, value)")
                    db.execute("insert into kv values(?, ?)", (AD_RATIO_KEY, KEPT))
                mine = launch(args, server, untrusted, store)
                log = []

                def all_failed():
                    log[:] = mine.dump(work / "untrusted.json")["log"]
                    return sum(l.startswith("error buffer:") for l in log) == REQUESTS

                ended = play_until(mine, all_failed)
                status, errors = mine.end()
                failed = [l for l in log if l.startswith("error buffer:")]
                check(status == 0, f"{name}: the host ended with {status}: {errors}")
                check(ended, f"{name}: {len(failed)} of the {REQUESTS} requests failed: {log}")
                check(any(read_line in l for l in log), f"{name}: no line on the folder: {log}")
                check(all("certificate" in l.lower() for l in failed), f"{name}: a failure that names no certificate: {failed}")
                check(stored(store, AD_RATIO_KEY) == str(KEPT), f"{name}: the stored value went: {stored(store, AD_RATIO_KEY)}")
                check(len(server.requests) == served, f"{name}: a request was read over an untrusted connection")
                print(f"{name}: {failed[0] if failed else 'no failure line'}")
        finally:
            server.close()

    for f in failures:
        print("FAILED:", f, file=sys.stderr)
    if failures:
        return 1
    print("HTTPS ad values through an Android-laid-out certificate folder: the value arrives; with another CA "
          "every request fails with a log line and the stored value is kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
