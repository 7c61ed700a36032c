#!/usr/bin/env bash
# Remakes the sky catalogue, data/catalogue/zor_catalogue.tsv, from the npm
# package d3-celestial at exactly the version below: fetched with npm pack,
# its SHA-256 checked, converted by zor_convert_catalogue, converted once more
# to check that the same bytes come out, and its licence copied beside it.
# Neither the build nor the program needs npm: the result is committed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=0.7.35
sha256=490796718c201e15f38c324bda5458fc4de22519313093bf261b628185eaae81

# npm may come from elsewhere than Debian's package.
command -v npm > /dev/null || "$root/scripts/setup.sh" --catalogue
"$root/scripts/build.sh"
cmake --build "$root/build" --parallel "$(nproc)" --target zor_convert_catalogue

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "d3-celestial@$version" > /dev/null)
tarball="$work/d3-celestial-$version.tgz"
echo "$sha256  $tarball" | sha256sum --check --quiet
tar -xzf "$tarball" -C "$work"

convert="$root/build/bin/zor_convert_catalogue"
"$convert" "$work/package/data" "$root/data/catalogue/zor_catalogue.tsv"
"$convert" "$work/package/data" "$work/again.tsv"
cmp "$root/data/catalogue/zor_catalogue.tsv" "$work/again.tsv"
cp "$work/package/LICENSE" "$root/data/catalogue/LICENSE.d3-celestial"
echo "data/catalogue/zor_catalogue.tsv: $(wc -l < "$root/data/catalogue/zor_catalogue.tsv") lines from d3-celestial $version"
