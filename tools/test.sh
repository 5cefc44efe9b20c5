#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The test command: installs what is missing, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXILO_BUILD_DIR:-$root/build}

# One run at a time per build folder: a second would rebuild the programs
# and empty the scratch folders under the first one's tests. The lock is
# held by this shell alone ({lock}>&- below), so a process a test leaves
# behind cannot keep it.
mkdir -p "$build"
exec {lock}>"$build/.test-command.lock"
if ! flock -n "$lock"; then
  echo "tools/test.sh: another run of the test command is using $build;" \
       "wait for it to end, or give this run a build folder of its own (VEXILO_BUILD_DIR)." >&2
  exit 1
fi

"$root/tools/setup.sh" {lock}>&-
"$root/tools/build.sh" {lock}>&-
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@" {lock}>&-
