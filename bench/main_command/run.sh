#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Benchmark: how long a second start of the main command takes to reach its
# first screen, against the build check alone (see start.py).
#   bash bench/main_command/run.sh [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 "$here/start.py" "${1:-5}"
