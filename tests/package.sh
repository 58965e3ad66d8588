#!/usr/bin/env bash
# Builds the Debian package in a configured build directory, checks it with
# lintian (any error or warning fails), extracts it into a temporary folder
# (it is not installed) and runs the three programs from there on the bundled
# example. With a built browser page (scripts/web.sh puts it in
# build/web/page), the package holds it too, in /usr/share/zendrel/web, and
# its files are checked against the page's. Exits non-zero on the first
# failure.
# usage: tests/package.sh <build-dir> [<page-dir>]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
page_dir=${2:+$(cd "$2" && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$source_dir" -B "$build" -DZENDREL_PAGE_DIR="$page_dir" >/dev/null
rm -f "$build"/zendrel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/zendrel_*.deb)
command -v lintian >/dev/null || { echo "lintian is missing: scripts/deps.sh test installs it"; exit 1; }
lintian --fail-on error,warning "$package"
dpkg-deb -x "$package" "$work/root"
version=$(dpkg-deb -f "$package" Version)
zcat "$work/root/usr/share/doc/zendrel/changelog.gz" | head -n 1 | grep -q "^zendrel ($version) " ||
  { echo "docs/debian/changelog has no entry for $version"; exit 1; }
bin=$work/root/usr/bin
for page in zendrel zendrel-view zendrel-pack; do
  test -f "$work/root/usr/share/man/man1/$page.1.gz" || { echo "missing man page: $page.1.gz"; exit 1; }
done

if [ -n "$page_dir" ]; then
  diff -r "$page_dir" "$work/root/usr/share/zendrel/web" ||
    { echo "the package's page differs from $page_dir"; exit 1; }
fi

"$bin/zendrel" --version | grep -q "^ZENDREL V"
"$bin/zendrel-view" --version | grep -q "^ZENDREL-VIEW V"
"$bin/zendrel-pack" --version | grep -q "^ZENDREL-PACK V"
"$bin/zendrel" "$source_dir/examples/demo.spr" "$work/demo.s16" >/dev/null
"$bin/zendrel-view" "$work/demo.s16" "$work/demo.png" >/dev/null
"$bin/zendrel-pack" -q -o "$work/sky.spr" "$source_dir/examples/gradient.png"
"$bin/zendrel-view" "$work/sky.spr" --split "$work/sky" >/dev/null
test -s "$work/demo.png" && test -f "$work/sky/images.txt"
echo "package: $(basename "$package") passes lintian and holds three working programs and their man pages${page_dir:+, and the page}"
