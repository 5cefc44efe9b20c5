#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The interpreter the main command runs the simulated receiver under
# (bash tools/run.sh --python VERSION|PATH):
#
#   tools/python-at-hand.sh BUILD VERSION|PATH
#
# prints its path. 3.11 is this machine's; the other versions are those
# tools/cross/foreign-python.sh gathers into BUILD/foreign-python/bin
# (Debian's of other releases, pyenv's), gathered the first time one is
# asked for. An interpreter is at hand when it can run the receiver (it
# imports Twisted and Pillow); any other is refused with one line that
# names those at hand, exit status 2.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 2 ] || { echo "usage: $0 BUILD VERSION|PATH" >&2; exit 2; }
build=$1
wanted=$2
folder=$build/foreign-python
say() { echo "bash tools/run.sh: --python $wanted: $*" >&2; exit 2; }
runs_receiver() { "$1" -c "import twisted.internet, PIL.ImageDraw" >/dev/null 2>&1; }

if [[ $wanted == */* ]]; then
  [ -x "$wanted" ] && [ ! -d "$wanted" ] || say "no such interpreter"
  runs_receiver "$wanted" || say "cannot run the receiver (it needs Twisted and Pillow)"
  echo "$wanted"
  exit 0
fi
[[ $wanted =~ ^3\.[0-9]+d?$ ]] || say "not a version such as 3.13, nor a path"

starter() {
  if [ "$1" = 3.11 ]; then echo /usr/bin/python3.11; else echo "$folder/bin/python$1"; fi
}
if [ "$wanted" != 3.11 ] && [ ! -d "$folder/bin" ]; then
  echo "Unpacking Debian's interpreters of other releases into $folder (once)..." >&2
  "$root/tools/cross/foreign-python.sh" "$folder" >&2
fi
python=$(starter "$wanted")
if [ -x "$python" ] && runs_receiver "$python"; then
  echo "$python"
  exit 0
fi
at_hand=()
for candidate in 3.11 $(cd "$folder/bin" 2>/dev/null && ls | sed -n 's/^python\(3\.[0-9]*d\?\)$/\1/p' | sort -V); do
  ! runs_receiver "$(starter "$candidate")" || at_hand+=("$candidate")
done
say "not at hand; at hand: $(IFS=,; echo "${at_hand[*]}" | sed 's/,/, /g')"
