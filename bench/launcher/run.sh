#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Benchmark: the Launcher extension against the same three screens written
# in plain Python (plain.py), on a do-nothing receiver (null_host.py), one
# run side by side; prints instructions (callgrind) and thread CPU time,
# and the ratios module / plain Python, on 3.11 and on 3.13 (trixie's,
# unpacked into the build folder the first time); then the mipsel receivers'
# 3.13 under qemu (VEXILO_BENCH_MIPSEL=0 leaves it out).
#   bash bench/launcher/run.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-${VEXILO_BUILD_DIR:-$root/build}}
repeats=${2:-7}

"$root/tools/setup.sh" core player bench   # the build configures the player too
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target Launcher -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/marks.so" "$here/marks.c"

strip -o "$work/Launcher.so" "$build/lib/Launcher.so"
echo "Launcher.so stripped: $(stat -c %s "$work/Launcher.so") B, at $(git -C "$root" rev-parse --short HEAD)"

# The same Launcher.so on each interpreter, against plain Python on the same
# one (VEXILO_BENCH_PYTHONS: versions or paths, as tools/run.sh --python).
for version in ${VEXILO_BENCH_PYTHONS:-3.11 3.13}; do
  python=$("$root/tools/python-at-hand.sh" "$build" "$version")
  echo
  echo "Python $("$python" -c 'import sys; print(sys.version.split()[0])') ($python)"
  # A fixed hash seed: the same dict layouts, so the same instruction counts.
  # (--trace-children: an unpacked interpreter is started by a small script.)
  PYTHONPATH="$here:$build/lib" PYTHONDONTWRITEBYTECODE=1 PYTHONHASHSEED=0 \
    "$python" "$here/measure.py" time "$repeats" > "$work/times"
  rm -f "$work"/cg.out*
  PYTHONPATH="$here:$build/lib" PYTHONDONTWRITEBYTECODE=1 PYTHONHASHSEED=0 \
    valgrind --tool=callgrind --trace-children=yes --collect-atstart=no --callgrind-out-file="$work/cg.out" -q \
    "$python" "$here/measure.py" callgrind "$work/marks.so"
  /usr/bin/python3 "$here/report.py" "$work/times" "$work/cg.out"
done

# The mipsel receivers' 3.13 (built from trixie's source, cached) under qemu,
# with the Launcher.so of the mipsel package. Debian's qemu 7.2 is static and
# loads no plug-ins, so it counts no guest instructions: the measure is the
# emulated thread's CPU time, module against plain Python on the same
# emulated interpreter (the translation of new code is in it; the best of
# REPEATS runs is of code already translated).
[ "${VEXILO_BENCH_MIPSEL:-1}" = 1 ] || exit 0
"$root/tools/cross/build.sh" --root "$build/cross" mipsel >/dev/null
"$root/tools/cross/foreign-python.sh" "$build/foreign-python" >/dev/null
"$root/tools/cross/mipsel-python.sh" "$build/foreign-python" "$build/cross/mipsel/sysroot" \
  "$build/cross/mipsel/python3.13" >/dev/null
python=$build/cross/mipsel/python3.13/python3.13
lib=$build/cross/mipsel/package/usr/lib/enigma2/python/Plugins/Extensions/Vexilo
echo
echo "Python $("$python" -c 'import sys; print(sys.version.split()[0])') for mipsel under qemu ($python)," \
  "the package's Launcher.so: CPU time only"
PYTHONPATH="$here:$lib" PYTHONDONTWRITEBYTECODE=1 PYTHONHASHSEED=0 \
  "$python" "$here/measure.py" time "$repeats" > "$work/times"
/usr/bin/python3 "$here/report.py" "$work/times" "$work/no-instructions"
