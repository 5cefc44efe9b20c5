#!/bin/bash
# Unpacks Debian's Python interpreters of two other releases for the build
# machine (bullseye: 3.9, trixie: 3.13), to check that the extension refuses
# an interpreter of another minor version:
#
#   tools/cross/foreign-python.sh FOLDER
#
# apt reads those releases' package lists with its own sources, lists and
# cache under FOLDER/apt (the system's sources and package database are not
# touched); `apt-get download` and `dpkg-deb -x` unpack each interpreter into
# FOLDER/RELEASE, and FOLDER/RELEASE/run starts it (trixie's with its own C
# library, which is newer than the build machine's). A second run does
# nothing.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
dest=$(realpath -m "$1")
arch=$(dpkg --print-architecture)
declare -A packages=(
  [bullseye]="python3.9-minimal libpython3.9-minimal"
  [trixie]="python3.13-minimal libpython3.13-minimal libc6 zlib1g libexpat1"
)
ready() { [ -x "$dest/bullseye/run" ] && [ -x "$dest/trixie/run" ]; }
ready && exit 0
mkdir -p "$dest"
exec 9>"$dest.lock"
flock 9
ready && exit 0

apt=$dest/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
for release in "${!packages[@]}"; do
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $release main"
done >"$apt/sources.list"
options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
         -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Dir::State::status=/dev/null
         -o "APT::Architectures::=$arch" -o APT::Sandbox::User=root)
apt-get "${options[@]}" update -qq

for release in "${!packages[@]}"; do
  work=$dest/$release.new
  rm -rf "$work" "$dest/$release"
  mkdir -p "$work/debs"
  (cd "$work/debs" && apt-get "${options[@]}" download -q $(printf "%s/$release " ${packages[$release]}) >/dev/null)
  for deb in "$work"/debs/*.deb; do dpkg-deb -x "$deb" "$work"; done
  rm -rf "$work/debs"
  python=$(cd "$work/usr/bin" && ls python3.* | grep -E '^python3\.[0-9]+$')
  loader=$(cd "$work" && compgen -G "usr/lib/*/ld-linux*.so.*" | head -n1) || true
  {
    echo '#!/bin/sh'
    echo 'here=$(dirname "$(realpath "$0")")'
    echo 'export PYTHONHOME=$here/usr'
    if [ -n "$loader" ]; then
      echo "exec \"\$here/$loader\" --library-path \"\$here/$(dirname "$loader")\" \"\$here/usr/bin/$python\" \"\$@\""
    else
      echo "exec \"\$here/usr/bin/$python\" \"\$@\""
    fi
  } >"$work/run"
  chmod +x "$work/run"
  mv "$work" "$dest/$release"
done
echo "foreign interpreters: $("$dest/bullseye/run" -V) and $("$dest/trixie/run" -V) in $dest"
