// SPDX-License-Identifier: GPL-2.0-or-later
/* Switches callgrind's collection on around one measured run and dumps
 * its counts under the run's name. */
#include <valgrind/callgrind.h>

void bench_begin(void) { CALLGRIND_TOGGLE_COLLECT; }

void bench_end(const char *name) {
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name);
}
