"""The site's test CA and its server certificate for 127.0.0.1 and localhost, made with the
openssl command-line tool on first start and reused afterwards.

The program trusts the CA through SSL_CERT_FILE=<state dir>/ca.pem. The CA may only vouch
for 127.0.0.1 and localhost (name constraints), and its private key is deleted as soon as
the server certificate is signed, so the CA cannot be used to sign anything else.
"""

import fcntl
import os
import pathlib
import secrets
import subprocess
import tempfile

CA_DAYS = 3650
SERVER_DAYS = 825
# Certificates that would expire within this many seconds are made anew.
RENEW_BEFORE = 7 * 24 * 3600

SERVER_EXTENSIONS = """basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
"""


class CertificateError(RuntimeError):
    pass


def _openssl(*arguments, cwd):
    result = subprocess.run(["openssl", *arguments], cwd=cwd, capture_output=True, text=True)
    if result.returncode != 0:
        raise CertificateError(f"openssl {arguments[0]} failed: {result.stderr.strip()}")


def _still_valid(certificate):
    result = subprocess.run(["openssl", "x509", "-checkend", str(RENEW_BEFORE), "-noout", "-in", str(certificate)],
                            capture_output=True)
    return result.returncode == 0


def _make(state_dir):
    """Makes a CA and a server certificate in a scratch folder, then moves them in place."""
    new_key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    with tempfile.TemporaryDirectory(dir=state_dir) as scratch:
        _openssl("req", "-x509", *new_key, "-keyout", "ca.key", "-out", "ca.pem", "-days", str(CA_DAYS),
                 "-subj", "/CN=memegrid local test CA",
                 "-addext", "basicConstraints=critical,CA:TRUE",
                 "-addext", "keyUsage=critical,keyCertSign,cRLSign",
                 "-addext", "nameConstraints=critical,permitted;IP:127.0.0.1/255.255.255.255,permitted;DNS:localhost",
                 cwd=scratch)
        _openssl("req", "-new", *new_key, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost",
                 cwd=scratch)
        pathlib.Path(scratch, "server.ext").write_text(SERVER_EXTENSIONS)
        _openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                 "-set_serial", "0x" + secrets.token_hex(16), "-days", str(SERVER_DAYS),
                 "-extfile", "server.ext", "-out", "server.pem", cwd=scratch)
        for name in ("server.key", "server.pem", "ca.pem"):
            os.replace(os.path.join(scratch, name), state_dir / name)


def ensure_certificates(state_dir):
    """Paths of the CA certificate, the server certificate and the server key, made when
    missing or about to expire. Servers that start together share one set."""
    state_dir = pathlib.Path(state_dir).resolve()
    state_dir.mkdir(parents=True, exist_ok=True)
    paths = (state_dir / "ca.pem", state_dir / "server.pem", state_dir / "server.key")
    old_umask = os.umask(0o077)
    try:
        with open(state_dir / ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if not (all(path.exists() for path in paths) and _still_valid(paths[1])):
                _make(state_dir)
    finally:
        os.umask(old_umask)
    paths[0].chmod(0o644)
    return paths
