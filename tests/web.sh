#!/usr/bin/env bash
# The browser page end to end: builds zlib and libpng for it from Debian's
# source packages (scripts/web_deps.sh), installs its npm packages (npm ci in
# web/), builds it (preset web) and drives it in Debian's chromium against the
# native programs of <native build dir> (tests/web/page_test.mjs), writing
# the README's screenshot, docs/web.png.
#   bash tests/web.sh [<native build dir>]   (default build/test)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/test}
export NODE_PATH=/usr/share/nodejs

bash scripts/web_deps.sh
(cd web && npm ci --no-audit --no-fund --silent)
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-2}"
node tests/web/page_test.mjs build/web/page "$native" docs/web.png
