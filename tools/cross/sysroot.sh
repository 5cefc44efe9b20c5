#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Assembles the sysroot of one receiver architecture from Debian's packages.
#
#   tools/cross/sysroot.sh ARCH FOLDER        ARCH: mipsel, armhf or arm64
#
# The packages of packages.txt are downloaded with `apt-get download` into
# FOLDER.debs/ and unpacked with `dpkg-deb -x` into FOLDER; the host's package
# database is never touched (a multiarch install fails on bookworm: the
# ports' Multi-Arch: same packages lag the host's versions). Absolute symbolic
# links are made relative, so they stay inside the sysroot, and the GStreamer
# plug-ins not named in plugins.txt are deleted. The pure-Python packages of
# host-python.txt are linked from the host into usr/lib/python3/host-packages
# for the tests that run in the emulated interpreter, and the target's Python
# modules are compiled to bytecode.
#
# A second run with the same lists and script does nothing, without network;
# downloaded packages are kept and reused.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || { echo "usage: $0 ARCH FOLDER" >&2; exit 2; }
arch=$1
dest=$(realpath -m "$2")
debs=$dest.debs
stamp=$dest/.assembled

names() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$@"; }
wanted=$( (echo "$arch"; names "$here/packages.txt" "$here/plugins.txt" "$here/host-python.txt"; cat "$here/sysroot.sh") | sha256sum | cut -d' ' -f1)
assembled() { [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; }
assembled && exit 0

mkdir -p "$(dirname "$dest")"
exec 9>"$dest.lock"
flock 9
assembled && exit 0   # another run assembled it while this one waited

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
apt_update() { as_root apt-get update -qq; }

if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
  as_root dpkg --add-architecture "$arch"
  apt_update
elif ! apt-cache show "libc6:$arch" >/dev/null 2>&1; then
  apt_update
fi

# Download what the cache lacks; stale package lists (a 404) get one update.
mkdir -p "$debs"
cached() { compgen -G "$debs/${1}_*_$arch.deb" >/dev/null || compgen -G "$debs/${1}_*_all.deb" >/dev/null; }
missing=()
for pkg in $(names "$here/packages.txt"); do
  cached "$pkg" || missing+=("$pkg:$arch")
done
download() { (cd "$debs" && apt-get download -q -o APT::Sandbox::User=root "${missing[@]}" >/dev/null); }
if [ ${#missing[@]} -gt 0 ]; then
  echo "sysroot $arch: downloading ${#missing[@]} packages"
  download || { apt_update && download; }
fi

# Unpack into a fresh folder (newest cached version of each package), then
# swap it in.
work=$dest.new
rm -rf "$work"
mkdir -p "$work"
for pkg in $(names "$here/packages.txt"); do
  deb=$( (compgen -G "$debs/${pkg}_*_$arch.deb" || compgen -G "$debs/${pkg}_*_all.deb") | sort -V | tail -n1)
  dpkg-deb -x "$deb" "$work"
done

while IFS= read -r -d '' link; do
  target=$(readlink "$link")
  if [ "${target:0:1}" = / ]; then
    ln -sfn "$(realpath -m -s --relative-to="$(dirname "$link")" "$work$target")" "$link"
  fi
done < <(find "$work" -type l -print0)

keep=" $(names "$here/plugins.txt" | tr '\n' ' ') "
for plugin in "$work"/usr/lib/*/gstreamer-1.0/*.so; do
  name=$(basename "$plugin" .so)
  [[ "$keep" == *" ${name#lib} "* ]] || rm -f "$plugin"
done

# Bytecode for the target's Python modules (its version is the host's), so
# the emulated interpreter does not compile them again in every process.
/usr/bin/python3 -m compileall -q -j0 -s "$work" -p "$dest" \
  "$work/usr/lib/python3.11" "$work/usr/lib/python3/dist-packages" >/dev/null

host_packages=/usr/lib/python3/dist-packages
mkdir -p "$work/usr/lib/python3/host-packages"
for pattern in $(names "$here/host-python.txt"); do
  found=$(compgen -G "$host_packages/$pattern") || { echo "sysroot $arch: no $host_packages/$pattern (tools/setup.sh)" >&2; exit 1; }
  for path in $found; do
    ln -s "$path" "$work/usr/lib/python3/host-packages/"
  done
done

rm -rf "$dest"
mv "$work" "$dest"
echo "$wanted" >"$stamp"
echo "sysroot $arch: $(du -sh "$dest" | cut -f1) in $dest"
