#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The sanitizer stage: configures and builds the project with
# VEXILO_SANITIZE=ON into BUILD (once per test run), then runs the suites
# named by the CTest regular expression there.
#   run.sh build SOURCE BUILD
#   run.sh test BUILD REGEX
set -euo pipefail
case "$1" in
  build)
    here=$2/tests/sanitize
    cmake -S "$2" -B "$3" -DCMAKE_BUILD_TYPE=Release -DVEXILO_SANITIZE=ON \
          -DVEXILO_PYTHON="$here/python.sh" >/dev/null
    cmake --build "$3" -j "$(nproc)" --target Launcher aurivox dvb_audio_probe ;;
  test)
    cd "$2"
    # The sanitized extension needs the sanitizer runtimes, so the check
    # that it needs the C library alone does not apply to it.
    export PYTEST_ADDOPTS="--deselect launcher/module/tests/test_binary.py::test_needs_only_the_c_library_and_loader"
    ctest --output-on-failure -R "$3" ;;
esac
