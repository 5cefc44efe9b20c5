#!/bin/bash
# The main command: checks its options, installs what is missing, builds,
# starts the portal emulator on 127.0.0.1 and runs the plug-in in the
# simulated receiver (viewer/ composes host/ and portal/).
#   bash tools/run.sh [options]     (bash tools/run.sh --help lists them)
# From a terminal the keyboard is the remote control; without one, a
# short tour runs. Each run's pictures go to out/DATE-TIME/ (out/latest).
# --python VERSION|PATH runs the receiver, and so the plug-in, under another
# interpreter (tools/python-at-hand.sh).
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

run() {
  exec env PYTHONPATH="$root/host:$root${PYTHONPATH:+:$PYTHONPATH}" \
    VEXILO_LIB="$build/lib" VEXILO_BIN="$build/bin" PYTHONDONTWRITEBYTECODE=1 \
    "$python" -m viewer "$@"
}

# Options first: a wrong one ends here (status 2), before set-up and build.
if [ -x "$python" ]; then
  for arg in "$@"; do
    case "$arg" in -h|--help) run "$@" ;; esac
  done
  PYTHONPATH="$root" PYTHONDONTWRITEBYTECODE=1 "$python" -m viewer.options "$@"
fi
[ -z "$wanted" ] || python=$("$root/tools/python-at-hand.sh" "$build" "$wanted")

# Every package list but the receivers' cross toolchains, which running
# here does not need.
lists=()
for f in "$root"/tools/deps/*.txt; do
  name=$(basename "$f" .txt)
  [ "$name" = cross ] || lists+=("$name")
done
echo "Checking the Debian packages (tools/deps: ${lists[*]})..."
"$root/tools/setup.sh" "${lists[@]}"
mkdir -p "$build"
log="$build/build.log"
echo "Building into $build (log: $log)..."
if ! VEXILO_BUILD_DIR="$build" "$root/tools/build.sh" >"$log" 2>&1; then
  echo "The build failed. The end of $log:"
  tail -n 30 "$log"
  exit 1
fi
echo "Build done."
[ -z "$wanted" ] || echo "The receiver runs under $("$python" -V 2>&1) ($python)."
run "$@"
