#!/usr/bin/env bash
# Installs what is missing, builds the program, starts the local meme site on 127.0.0.1 and
# runs the program against it; the site stops when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target memegrid

site_pid=""
trap '[ -n "$site_pid" ] && kill "$site_pid" 2>/dev/null || true' EXIT
coproc SITE { exec python3 site/meme_site.py 2>&1; }
site_pid=$SITE_PID
ca=""
if read -r -t 30 -u "${SITE[0]}" first_line && [[ $first_line == port* ]]; then
    read -r -t 30 -u "${SITE[0]}" ca_line
    ca=${ca_line#ca }
    echo "local meme site: ${first_line#port } on 127.0.0.1"
else
    # Most often a site started earlier still listens on the port; the program uses it.
    echo "the local meme site did not start here: ${first_line:-no answer}" >&2
    site_pid=""
    [ -f site/.state/ca.pem ] && ca=site/.state/ca.pem
fi

if [ -n "$ca" ]; then
    SSL_CERT_FILE=$ca ./build/memegrid
else
    ./build/memegrid
fi
