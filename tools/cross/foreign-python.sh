#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Gathers the Python interpreters the extension is tried with, besides the
# build machine's own 3.11:
#
#   tools/cross/foreign-python.sh FOLDER         for the build machine
#   tools/cross/foreign-python.sh FOLDER ARCH    a receiver's: trixie's 3.13 (armhf, arm64),
#                                                bullseye's 3.9 (mipsel, refused)
#
# For the build machine, Debian's interpreters of other releases are
# unpacked: bullseye's 3.9 (refused by the extension; its Twisted 20.3 still
# has the old page getter that receiver images restore), trixie's 3.13 and its debug build,
# forky's 3.14, its debug build and 3.15 (where forky has them), with each
# release's Twisted, pytest and Pillow; also bookworm's test suite of 3.11,
# whose test_stable_abi_ctypes.py lists the 3.11 stable ABI. FOLDER/bin then
# holds one starter per interpreter, named python3.N (d: debug build, t:
# free-threaded): the unpacked ones run with their own release's loader and
# C library; pyenv's 3.10 and 3.12 and any free-threaded build on PATH or in
# pyenv are added where this machine has them (3.12 borrows trixie's
# pure-Python packages).
#
# For a receiver architecture, FOLDER/trixie-ARCH is a root for qemu
# (tools/cross/qemu-python.sh FOLDER/trixie-ARCH) with trixie's 3.13,
# Twisted and pytest, its modules compiled to bytecode natively. Debian has
# no mipsel port after bookworm: FOLDER/bullseye-mipsel holds bullseye's 3.9
# alone, which refuses the extension, where the archive still offers it (the
# mipsel 3.13 is built from source, tools/cross/mipsel-python.sh).
#
# apt reads the package lists with its own sources (the Debian archive this
# machine's apt uses, tools/cross/debian_mirror.py), lists and cache under
# FOLDER/apt: the system's sources and package database are not touched.
# `apt-get download` and `dpkg-deb -x` unpack each release into
# FOLDER/RELEASE. A second run downloads nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 FOLDER [ARCH]" >&2; exit 2; }
dest=$(realpath -m "$1")
native=$(dpkg --print-architecture)
arch=${2:-$native}
receivers="armhf arm64 mipsel"

# What every interpreter's modules and the suites need: the C library and
# the libraries of the standard modules they import; Twisted, pytest and
# their pure-Python dependencies (trixie's pytest-forked also needs py;
# zope.interface falls back to Python where its compiled part was built for
# another version); Pillow with its libraries, for the main command.
# Packages of one architecture carry its name; the rest are for all.
on() { for p in "$@"; do echo "$p:$arch"; done; }
runtime=$(on libc6 zlib1g libexpat1 libffi8 libssl3t64 libbz2-1.0 liblzma5 libzstd1 libuuid1 libgcc-s1 libatomic1)
suites="python3-twisted python3-attr python3-automat python3-constantly python3-hyperlink python3-incremental
        python3-idna python3-typing-extensions python3-pytest python3-pluggy python3-iniconfig python3-packaging
        python3-pygments python3-pytest-forked python3-pytest-timeout $(on python3-zope.interface)"
pillow=$(on python3-pil libjpeg62-turbo libopenjp2-7 libtiff6 libdeflate0 libjbig0 liblerc4 libwebp7 libwebpmux3 \
            libwebpdemux2 libsharpyuv0 libxcb1 libxau6 libxdmcp6 libbsd0 libmd0 libfreetype6 libpng16-16t64 \
            libbrotli1 liblcms2-2 libimagequant0 libraqm0 libharfbuzz0b libfribidi0 libglib2.0-0t64 libgraphite2-3 \
            libpcre2-8-0)
interpreter() { on "python$1-minimal" "libpython$1-minimal" "libpython$1-stdlib"; }
# bullseye's Twisted with what importing twisted.web.client needs (it runs
# without its optional TLS packages).
old_twisted="python3-twisted python3-attr python3-automat python3-constantly python3-hyperlink python3-incremental
             python3-idna python3-six python3-pkg-resources $(on python3-twisted-bin python3-zope.interface)"
debug() { on "python$1-dbg" "libpython$1-dbg"; }

# RELEASE ARCH: the packages to unpack ("" when the release is not wanted);
# forky's interpreters are taken where forky has them.
packages() {
  case $1-$2 in
    bullseye-$native) echo "$(interpreter 3.9) $old_twisted" ;;
    # (since bullseye's long-term support, its suite on the archive may list
    # the supported architectures alone)
    bullseye-mipsel) ! offered python3.9-minimal bullseye || on python3.9-minimal libpython3.9-minimal libc6 ;;
    bookworm-$native) on libpython3.11-testsuite ;;
    trixie-$native) echo "$(interpreter 3.13) $(debug 3.13) $runtime $suites python3-py $pillow" ;;
    trixie-*) echo "$(interpreter 3.13) $runtime $suites python3-py" ;;
    forky-$native)
      local found=""
      for version in 3.14 3.15; do
        if offered "python$version-minimal" forky; then   # debug build: 3.14 only
          found="$found $(interpreter $version)"
          [ "$version" != 3.14 ] || found="$found $(debug $version)"
        fi
      done
      [ -z "$found" ] || echo "$found $runtime $suites $pillow" ;;
  esac
}
if [ "$arch" = "$native" ]; then
  releases="bullseye bookworm trixie forky"
  roots() { for r in $releases; do echo "$dest/$r"; done; }
else
  [[ " $receivers " == *" $arch "* ]] || { echo "$0: ARCH is one of: $receivers" >&2; exit 2; }
  "$0" "$dest"   # the native 3.13 compiles the receiver's bytecode
  if [ "$arch" = mipsel ]; then releases=bullseye; else releases=trixie; fi
  roots() { echo "$dest/$releases-$arch"; }
fi
root_of() { if [ "$arch" = "$native" ]; then echo "$dest/$1"; else echo "$dest/$1-$arch"; fi; }

# pyenv's and free-threaded interpreters are looked for on every run: they
# come and go with the machine, and nothing is downloaded for them.
pyenv=${PYENV_ROOT:-$HOME/.pyenv}
newest_pyenv() { compgen -G "$pyenv/versions/$1.*/bin/python$1" | sort -V | tail -n1; }
starters_of_machine() {
  local bin=$dest/bin version found
  mkdir -p "$bin"
  for version in 3.10 3.12; do
    found=$(newest_pyenv "$version") || true
    rm -rf "$bin/python$version" "$dest/pyenv-$version"
    [ -n "$found" ] || continue
    local site=""
    if [ "$version" = 3.12 ]; then
      # trixie's pure-Python packages as a site folder, so that their .pth
      # files (zope's namespace) are read
      site=$dest/pyenv-$version
      mkdir -p "$site"
      echo "import site; site.addsitedir('$dest/trixie/usr/lib/python3/dist-packages')" >"$site/sitecustomize.py"
    fi
    {
      echo '#!/bin/sh'
      [ -z "$site" ] || echo "export PYTHONPATH=\"\${PYTHONPATH:+\$PYTHONPATH:}$site\""
      echo "exec \"$found\" \"\$@\""
    } >"$bin/python$version"
    chmod +x "$bin/python$version"
  done
  for version in 3.13 3.14; do
    found=$(command -v "python${version}t" || compgen -G "$pyenv/versions/$version*t/bin/python${version}t" | tail -n1) || true
    if [ -n "$found" ]; then ln -sfn "$found" "$bin/python${version}t"; else rm -f "$bin/python${version}t"; fi
  done
}

# A root is ready when its stamp names the packages it should hold (forky's
# depend on the archive and are taken as they came); a root whose list
# changed is unpacked again.
unpacked() {
  local root=$(root_of "$1")
  [ -f "$root/.unpacked" ] && { [ "$1" = forky ] || [ "$(cat "$root/.unpacked")" = "$(echo $(packages "$1" "$arch"))" ]; }
}
ready() { for release in $releases; do unpacked "$release" || return 1; done; }
if ready; then
  [ "$arch" != "$native" ] || starters_of_machine
  exit 0
fi
mkdir -p "$dest"
exec 9>"$dest.lock"
flock 9

apt=$dest/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
mirror=$(/usr/bin/python3 "$here/debian_mirror.py")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
{
  for release in bookworm forky; do
    echo "deb [arch=$native signed-by=$keyring] $mirror $release main"
  done
  echo "deb [arch=$native,mipsel signed-by=$keyring] $mirror bullseye main"
  echo "deb [arch=$native,armhf,arm64 signed-by=$keyring] $mirror trixie main"
} >"$apt/sources.list"
options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
         -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Dir::State::status=/dev/null
         -o "APT::Architectures::=$native" -o Acquire::Languages=none -o APT::Sandbox::User=root)
for a in $receivers; do options+=(-o "APT::Architectures::=$a"); done
offered() { apt-cache "${options[@]}" show "$1:$arch/$2" >/dev/null 2>&1; }
ready || apt-get "${options[@]}" update -qq

# Writes FOLDER/bin/NAME, which starts the unpacked interpreter PROGRAM
# (relative to the root) with the root's loader and libraries. The loader
# gives it the starter's path as argv[0], so sys.executable names the
# starter and the processes it starts run the same way.
starter() {
  local root=$1 program=$2 name=$3
  local loader
  loader=$(cd "$root" && compgen -G "usr/lib/*/ld-linux*.so.*" | head -n1) || true
  {
    echo '#!/bin/sh'
    echo "root=\$(dirname \"\$(realpath \"\$0\")\")/../$(basename "$root")"
    echo 'export PYTHONHOME=$root/usr'
    if [ -n "$loader" ]; then
      echo "exec \"\$root/$loader\" --argv0 \"\$(realpath -s \"\$0\")\" --library-path \"\$root/$(dirname "$loader")\" \"\$root/$program\" \"\$@\""
    else
      echo "exec \"\$root/$program\" \"\$@\""
    fi
  } >"$dest/bin/$name"
  chmod +x "$dest/bin/$name"
}

mkdir -p "$dest/bin"
for release in $releases; do
  root=$(root_of "$release")
  ! unpacked "$release" || continue
  wanted=$(echo $(packages "$release" "$arch"))
  if [ -z "$wanted" ]; then
    echo "foreign interpreters: $release has none of them for $arch" >&2
    mkdir -p "$root" && : >"$root/.unpacked"
    continue
  fi
  work=$root.new
  rm -rf "$work" "$root"
  mkdir -p "$work/debs"
  # Stale package lists (a version gone from the archive) get one update.
  download() { (cd "$work/debs" && apt-get "${options[@]}" download -q $(printf "%s/$release " $wanted) >/dev/null); }
  download || { apt-get "${options[@]}" update -qq && download; }
  for deb in "$work"/debs/*.deb; do dpkg-deb -x "$deb" "$work"; done
  # Nothing here reads documentation or detached debugging symbols, nor
  # links with libpython (the interpreters are linked statically).
  rm -rf "$work/debs" "$work/usr/share/doc" "$work/usr/share/man" "$work/usr/lib/debug" \
    "$work"/usr/lib/python3.*/config-* "$work"/usr/lib/*/libpython3.*
  # A merged-/usr release keeps its loader in usr/lib: qemu looks for it in lib.
  [ -e "$work/lib" ] || ln -s usr/lib "$work/lib"
  mv "$work" "$root"
  if [ "$arch" = "$native" ]; then
    for program in $(cd "$root" && compgen -G "usr/bin/python3.*" | grep -E '/python3\.[0-9]+d?$'); do
      starter "$root" "$program" "$(basename "$program")"
      # Bytecode for the release's modules once (a debug build shares it),
      # as the tests run with PYTHONDONTWRITEBYTECODE.
      [[ $program == *d ]] || [ ! -d "$root/usr/lib/python3" ] || "$dest/bin/$(basename "$program")" -m compileall -q -j0 \
        "$root/usr/lib/python3" "$root/usr/lib/$(basename "$program")" >/dev/null || true
    done
  else
    # by the build machine's interpreter of the same version
    version=$(cd "$root/usr/bin" && compgen -G "python3.*" | grep -E '^python3\.[0-9]+$' | head -n1)
    "$dest/bin/$version" -m compileall -q -j0 "$root/usr/lib/$version" "$root/usr/lib/python3" >/dev/null 2>&1 || true
  fi
  echo "$wanted" >"$root/.unpacked"
done
[ "$arch" != "$native" ] || starters_of_machine
[ "$arch" != "$native" ] || "$dest/bin/python3.12" -m compileall -q -j0 "$dest/trixie/usr/lib/python3/dist-packages" \
  >/dev/null 2>&1 || true
if [ "$arch" = "$native" ]; then
  echo "foreign interpreters in $dest/bin: $(cd "$dest/bin" && ls | tr '\n' ' ')"
else
  echo "$releases's Python for $arch in $(roots)"
fi
