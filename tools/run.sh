#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The main command: checks its options, installs what is missing, builds,
# starts the portal emulator on 127.0.0.1 and runs the plug-in in the
# simulated receiver (viewer/ composes host/ and portal/).
#   bash tools/run.sh [options]     (bash tools/run.sh --help lists them)
# The first line it prints is the address of the live view (a page with
# the screen, a remote control and the channel audio). From a terminal the
# keyboard is the remote control; without one, a short tour runs. Each
# run's pictures go to out/DATE-TIME/ (out/latest). --python VERSION|PATH
# runs the receiver, and so the plug-in, under another interpreter
# (tools/python-at-hand.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXILO_BUILD_DIR:-$root/build}
python=/usr/bin/python3
# The interpreter asked for with --python (viewer.options accepts the option).
wanted=
args=("$@")
for i in "${!args[@]}"; do
  case ${args[$i]} in
    --python=*) wanted=${args[$i]#--python=} ;;
    --python) wanted=${args[$((i + 1))]:-} ;;
  esac
done

# PYTHONSAFEPATH: the current folder does not come first on the module
# path, so that a run started from inside another checkout runs this one.
run() {
  exec env PYTHONPATH="$root/host:$root${PYTHONPATH:+:$PYTHONPATH}" \
    VEXILO_LIB="$build/lib" VEXILO_BIN="$build/bin" PYTHONDONTWRITEBYTECODE=1 PYTHONSAFEPATH=1 \
    "$python" -m viewer "$@"
}

# Options first: a wrong one ends here (status 2), before set-up and build.
if [ -x "$python" ]; then
  for arg in "$@"; do
    case "$arg" in -h|--help) run "$@" ;; esac
  done
  PYTHONPATH="$root" PYTHONDONTWRITEBYTECODE=1 PYTHONSAFEPATH=1 "$python" -m viewer.options "$@"
fi
[ -z "$wanted" ] || python=$("$root/tools/python-at-hand.sh" "$build" "$wanted")

# Only the lists that building and running need (not the benchmarks',
# the debug interpreter's, the fuzzer's, the browser test's or the
# receivers' cross toolchains). Quiet when nothing is missing.
"$root/tools/setup.sh" core player channel_audio host portal run
mkdir -p "$build"
log="$build/build.log"
# The build is named only when it takes a while (a build check takes a
# second or two), so that a start with nothing to build begins with the
# live view's address.
( trap 'kill $! 2>/dev/null; exit 0' TERM; sleep 5 & wait $!; echo "Building into $build (log: $log)..." ) &
note=$!
if ! VEXILO_BUILD_DIR="$build" "$root/tools/build.sh" >"$log" 2>&1; then
  kill "$note" 2>/dev/null || true
  echo "The build failed. The end of $log:"
  tail -n 30 "$log"
  exit 1
fi
kill "$note" 2>/dev/null || true
wait "$note" 2>/dev/null || true
[ -z "$wanted" ] || echo "The receiver runs under $("$python" -V 2>&1) ($python)."
run "$@"
