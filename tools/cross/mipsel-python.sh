#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# CPython 3.13 for the MIPS receivers, built from Debian trixie's python3.13
# source package (Debian has no mipsel port after bookworm), and a root that
# runs it under qemu:
#
#   tools/cross/mipsel-python.sh FOREIGN SYSROOT ROOT
#
# FOREIGN is the folder of tools/cross/foreign-python.sh: its bin/python3.13
# (trixie's, the same version) is the build Python, and its trixie root lends
# the pure-Python packages the suites import (Twisted, pytest, ...; the
# compiled part of zope.interface is for another machine, so it falls back to
# Python). SYSROOT is the bookworm mipsel sysroot of sysroot.sh: the
# interpreter is built against its headers and libraries and runs on its C
# library. ROOT gets the interpreter, links to the rest and ROOT/python3.13,
# which starts it under qemu (tools/cross/qemu-python.sh ROOT).
#
# The build is kept outside the build folder, in
#   ${XDG_CACHE_HOME:-~/.cache}/vexilo/python3.13-mipsel/VERSION-RECIPE
# (VERSION: the source package's; RECIPE: a hash of the recipe below), so a clean
# clone on this machine reuses it; a missing or stale one is built again and
# older ones are deleted. Only the interpreter and its modules are built, no
# profile-guided optimisation, code for plain MIPS32 as the receivers' images
# use; of the test modules the extension modules are kept (the suites use
# _testcapi), the standard library's own tests are not installed.
#
# The source comes through apt with a deb-src entry for trixie on the Debian
# archive this machine's apt uses (debian_mirror.py); its lists stay in the
# cache, so a warm run needs no network.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 3 ] || { echo "usage: $0 FOREIGN SYSROOT ROOT" >&2; exit 2; }
foreign=$(realpath "$1")
sysroot=$(realpath "$2")
root=$(realpath -m "$3")
build_python=$foreign/bin/python3.13
[ -x "$build_python" ] || { echo "$0: no $build_python (tools/cross/foreign-python.sh $foreign)" >&2; exit 2; }
triplet=mipsel-linux-gnu
# Where the compiler or the source cannot be had, the test command skips
# what needs this interpreter (exit status 77) and says why.
command -v $triplet-gcc >/dev/null || { echo "skipped: no $triplet-gcc (tools/setup.sh cross)"; exit 77; }

cache=${XDG_CACHE_HOME:-$HOME/.cache}/vexilo/python3.13-mipsel
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

apt=$cache/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(/usr/bin/python3 "$here/debian_mirror.py") trixie main" \
  >"$apt/sources.list"
options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
         -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Dir::State::status=/dev/null
         -o Acquire::Languages=none -o APT::Sandbox::User=root)
source_version() { apt-cache "${options[@]}" showsrc python3.13 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n1; }
version=$(source_version || true)
[ -n "$version" ] || { apt-get "${options[@]}" update -qq && version=$(source_version || true); }
[ -n "$version" ] || { echo "skipped: the Debian archive offers no source of trixie's python3.13"; exit 77; }
recipe=$(sed -n '/^# The recipe/,/^# End of the recipe/p' "$0" | sha256sum | cut -c1-12)
out=$cache/$version-$recipe

# The recipe: a second run skips it.
# An interrupted build of the same version and recipe, against the same
# sysroot and build Python, goes on where it stopped (make is incremental);
# any other starts afresh.
if [ ! -f "$out/.built" ]; then
  started=$(date +%s)
  work=$cache/work
  configured="$version-$recipe $sysroot $build_python"
  rm -rf "$out" "$out.new"
  if [ "$(cat "$work/.configured" 2>/dev/null)" != "$configured" ]; then
    rm -rf "$work"
    mkdir -p "$work"
    # Stale lists (a version gone from the archive) get one update.
    fetch() { (cd "$work" && apt-get "${options[@]}" source -qq "python3.13=$version" >/dev/null); }
    fetch || { apt-get "${options[@]}" update -qq && version=$(source_version) && out=$cache/$version-$recipe && fetch; }
  fi
  src=$(compgen -G "$work/python3.13-*/" | head -n1)

  # What configure cannot find out without running target code.
  cat >"$work/config.site" <<'EOF'
ac_cv_file__dev_ptmx=yes
ac_cv_file__dev_ptc=no
ac_cv_buggy_getaddrinfo=no
EOF
  libs="$sysroot/usr/lib/$triplet:$sysroot/lib/$triplet"
  ldflags="-L$sysroot/usr/lib/$triplet -L$sysroot/lib/$triplet -Wl,-rpath-link,$libs"
  mkdir -p "$work/build"
  (
    cd "$work/build"
    export CONFIG_SITE=$work/config.site
    export PKG_CONFIG_SYSROOT_DIR=$sysroot PKG_CONFIG_PATH=
    export PKG_CONFIG_LIBDIR=$sysroot/usr/lib/$triplet/pkgconfig:$sysroot/usr/share/pkgconfig
    if [ "$(cat "$work/.configured" 2>/dev/null)" != "$configured" ]; then
      "$src/configure" --host=$triplet --build="$(gcc -dumpmachine)" --prefix=/usr \
        --with-build-python="$build_python" --enable-ipv6 --without-ensurepip \
        --without-system-libmpdec --without-doc-strings \
        CC=$triplet-gcc CXX=$triplet-g++ AR=$triplet-ar READELF=$triplet-readelf \
        OPT="-DNDEBUG -O2" CFLAGS="-march=mips32" \
        CPPFLAGS="-I$sysroot/usr/include -I$sysroot/usr/include/$triplet" \
        LDFLAGS="$ldflags" >configure.log 2>&1 \
        || { tail -n 30 configure.log >&2; exit 1; }
      echo "$configured" >"$work/.configured"
    fi
    # (the Makefile configure writes leaves LDFLAGS empty, and libffi's
    # pkg-config names no folder: the modules would not find libffi)
    make -j "$(nproc)" LDFLAGS="$ldflags" >make.log 2>&1 || { tail -n 40 make.log >&2; exit 1; }
    make install TEST_MODULES=no DESTDIR="$out.new" >install.log 2>&1 || { tail -n 40 install.log >&2; exit 1; }
    # The modules that were not built (their libraries are not in the sysroot).
    sed -n '/^The necessary bits to build these optional modules/,/^$/p;/^Following modules built successfully but were removed/,/^$/p;/^Failed to build these modules/,/^$/p' make.log >"$out.new/not-built.txt"
  )
  rm -rf "$out.new/usr/share" "$out.new"/usr/lib/python3.13/config-* "$out.new/usr/lib/libpython3.13.a"
  $triplet-strip "$out.new/usr/bin/python3.13"
  echo "$(($(date +%s) - started))" >"$out.new/build-seconds"
  touch "$out.new/.built"
  for old in "$cache"/*-*; do [ "$old" = "$out.new" ] || rm -rf "$old"; done
  mv "$out.new" "$out"
  rm -rf "$work"
fi
# End of the recipe.

# The root: the interpreter itself (a copy, as it finds its library beside
# its real path), links to its library, to the sysroot's C library and
# libraries and to trixie's pure-Python packages.
rm -rf "$root"
mkdir -p "$root/usr/bin" "$root/usr/lib/python3"
cp "$out/usr/bin/python3.13" "$root/usr/bin/"
ln -s "$out/usr/lib/python3.13" "$root/usr/lib/python3.13"
ln -s "$sysroot/lib" "$root/lib"
ln -s "$sysroot/usr/lib/$triplet" "$root/usr/lib/$triplet"
ln -s "$foreign/trixie/usr/lib/python3/dist-packages" "$root/usr/lib/python3/dist-packages"
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$here/qemu-python.sh" "$root" >"$root/python3.13"
chmod +x "$root/python3.13"
echo "python3.13 $version for mipsel (built in $(cat "$out/build-seconds")s) in $root"
