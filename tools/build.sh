#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Configures and builds the project into build/ (or $VEXILO_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXILO_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXILO_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
