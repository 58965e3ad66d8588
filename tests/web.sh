#!/usr/bin/env bash
# The browser page end to end: builds it (scripts/web.sh) and drives it in
# Debian's chromium against the native programs of <native build dir>
# (tests/web/page_test.mjs), writing the README's screenshot, docs/web.png:
# once as it runs where it can isolate itself (its module with threads), once
# where the browser allows it no service worker (its module without).
#   bash tests/web.sh [<native build dir>]   (default build/test)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/test}
bash scripts/web.sh >/dev/null
node tests/web/page_test.mjs build/web/page "$native" docs/web.png
node tests/web/page_test.mjs --one-thread build/web/page "$native"
