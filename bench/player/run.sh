#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Benchmark: aurivox against gst-launch-1.0 playing the same local stream
# through the same pipeline (see compare.py for what is measured and how).
#   bash bench/player/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-${VEXILO_BUILD_DIR:-$root/build}}
runs=${2:-3}

[ -x "$build/bin/aurivox" ] || { echo "no $build/bin/aurivox: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/sound_card_shim.so" "$here/sound_card_shim.c"
/usr/bin/python3 "$here/compare.py" "$build/bin/aurivox" "$work/sound_card_shim.so" "$runs"
