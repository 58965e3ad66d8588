#!/usr/bin/env bash
# Builds the browser page into build/web/page: installs what it needs
# (scripts/deps.sh web), builds zlib and libpng for it from Debian's source
# packages (scripts/web_deps.sh), its npm packages from web/package-lock.json
# and the page itself (preset web). Ends with the command that serves it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh web
export NODE_PATH=/usr/share/nodejs
bash scripts/web_deps.sh
(cd web && npm ci --no-audit --no-fund --silent)
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-$(nproc)}"
echo "Serve:  python3 -m http.server --bind 127.0.0.1 --directory build/web/page 8000"
echo "        then open http://127.0.0.1:8000/ (files never leave the machine)"
