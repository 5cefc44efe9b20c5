#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs COMMAND when the interpreter PYTHON is at hand; where it is not, says
# so and exits with 77, which CTest counts as a skipped test:
#
#   at_hand.sh PYTHON COMMAND [ARGS...]
python=$1
shift
if [ ! -x "$python" ]; then
  echo "skipped: no $(basename "$python") at hand on this machine (tools/cross/foreign-python.sh lists what it found)"
  exit 77
fi
exec "$@"
