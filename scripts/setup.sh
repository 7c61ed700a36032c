#!/usr/bin/env bash
# Installs the Debian packages the build and the program need; with
# --package also those that make the Debian package; with --screenshots the
# virtual X display the screenshots are made on; with --catalogue npm, which
# fetches the sky catalogue's data package; with --tests also
# those of the checked builds (clang, its sanitizer and fuzzer runtimes, the
# symbolizer for readable reports) and of the package's checks.
# Quick when everything is already there: apt is only asked for what is missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qtbase5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n libqt5charts5-dev
  libcpp-httplib-dev liberfa-dev libqt5sql5-sqlite
  fonts-dejavu-core tzdata
)
# The package: CPack finds the libraries with dpkg-shlibdeps (dpkg-dev) and
# the binaries with file.
package_tools=(dpkg-dev file)
case "${1:-}" in
  --package) packages+=("${package_tools[@]}") ;;
  --screenshots) packages+=(xvfb xauth) ;;
  --catalogue) packages+=(npm) ;;
  # The tests also build the package and check it.
  --tests) packages+=(clang libclang-rt-14-dev llvm "${package_tools[@]}" lintian desktop-file-utils appstream) ;;
esac

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  ((EUID == 0)) || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
