#!/bin/bash
# Runs the receiver's Python 3.11 (the sysroot's, under emulation):
#
#   tools/cross/qemu-python.sh SYSROOT [PYTHON ARGS...]
#
# It finds its standard library and the sysroot's dist-packages from its own
# path; the caller's PYTHONPATH comes first, then the pure-Python packages
# borrowed from the host (pytest, Twisted). No user site folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: $0 SYSROOT [PYTHON ARGS...]" >&2; exit 2; }
sysroot=$(realpath "$1")
shift
export PYTHONPATH=${PYTHONPATH:+$PYTHONPATH:}$sysroot/usr/lib/python3/host-packages
exec "$here/qemu-run.sh" "$sysroot" "$sysroot/usr/bin/python3.11" -s "$@"
