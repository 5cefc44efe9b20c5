#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The tests' interpreter for the sanitizer build: the release interpreter
# with the AddressSanitizer runtime loaded first, as an instrumented
# extension needs. The interpreter itself is not instrumented and frees
# some memory only at exit or never, so leaks are not reported (this also
# covers the programs it starts, aurivox among them). Every other memory
# error and any undefined behaviour stops the process. The player's tests
# preload their DVB device stand-in (no allocator of its own) into the
# instrumented player, ahead of its runtime: the link order is not checked.
asan=$(gcc -print-file-name=libasan.so)
export LD_PRELOAD="$asan${LD_PRELOAD:+:$LD_PRELOAD}"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
exec /usr/bin/python3 "$@"
