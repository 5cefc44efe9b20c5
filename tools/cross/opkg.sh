#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds opkg, the package manager of the receivers' images, for the tests
# that install the packages with it (tests/cross/test_opkg.py): once with its
# own solver and once with libsolv, the one OpenEmbedded-Core enables.
#
#   tools/cross/opkg.sh FOLDER    # -> FOLDER/internal/opkg, FOLDER/libsolv/opkg
#
# The source is the release tarball kept beside the repository,
# ../shared/tools/opkg-0.6.3.tar.gz (VEXILO_OPKG_SOURCE names another);
# nothing of it enters the project. Where it is absent the script builds
# nothing and writes the reason into FOLDER/absent, which the tests report
# as their skip. A build is kept until the tarball or this script changes.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
tarball=${VEXILO_OPKG_SOURCE:-$src/../shared/tools/opkg-0.6.3.tar.gz}
out=$(realpath -m "$1")
solvers=(internal libsolv)

if [ ! -f "$tarball" ]; then
  rm -rf "$out"
  mkdir -p "$out"
  echo "no opkg source at $tarball" | tee "$out/absent"
  exit 0
fi
key=$(cat "$tarball" "$0" | sha256sum | cut -d' ' -f1)
if [ "$(cat "$out/key" 2>/dev/null)" = "$key" ]; then
  echo "opkg: kept in $out"
  exit 0
fi

rm -rf "$out"
mkdir -p "$out/source"
tar xzf "$tarball" -C "$out/source" --strip-components=1
(cd "$out/source" && autoreconf -fi) >"$out/autoreconf.log" 2>&1 || { tail -20 "$out/autoreconf.log"; exit 1; }
for solver in "${solvers[@]}"; do
  options=()
  [ "$solver" = libsolv ] && options=(--with-libsolv)
  # No downloads (the tests' feeds are local folders), no signatures; the
  # library is linked into the program, so it runs from where it is.
  mkdir -p "$out/$solver.build"
  (cd "$out/$solver.build" &&
    ../source/configure --disable-curl --disable-gpg --disable-ssl-curl --enable-sha256 --disable-shared \
      --prefix=/usr --sysconfdir=/etc --localstatedir=/var "${options[@]}" &&
    make -j "$(nproc)") >"$out/$solver.log" 2>&1 || { tail -20 "$out/$solver.log"; exit 1; }
  mkdir -p "$out/$solver"
  cp "$out/$solver.build/src/opkg" "$out/$solver/opkg"
done
echo "$key" >"$out/key"
echo "opkg: built in $out (${solvers[*]})"
