#!/usr/bin/env bash
# Builds the Debian package from the sources: installs what is missing,
# builds what the package holds in build/ and writes
# build/zor-obj-list_<version>_<arch>.deb with CPack. Prints its path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --package
"$root/scripts/build.sh"
cmake --build "$root/build" --parallel "$(nproc)" --target zor_package_files
cd "$root/build"
rm -f zor-obj-list_*.deb
cpack -G DEB >/dev/null
ls "$root/build"/zor-obj-list_*.deb
