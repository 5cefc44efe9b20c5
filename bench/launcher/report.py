# SPDX-License-Identifier: GPL-2.0-or-later
"""Prints the benchmark's table: per workload the instructions (callgrind)
and the thread CPU time of the extension and of plain Python, and their
ratios (module / plain Python).

    report.py TIMES_FILE CALLGRIND_OUT_PREFIX"""
import glob
import re
import sys


def times(path):
    result = {}
    with open(path) as f:
        for line in f:
            name, impl, value = line.rstrip("\n").split("\t")
            result[name, impl] = int(value)
    return result


def instructions(prefix):
    """(workload, implementation) -> Ir, from the dumps each run left."""
    result = {}
    for path in glob.glob(prefix + ".*"):
        with open(path, errors="replace") as f:
            text = f.read()
        trigger = re.search(r"^desc: Trigger: Client Request: (.*)$", text, re.M)
        totals = re.search(r"^(?:totals|summary): (\d+)", text, re.M)
        if trigger and totals:
            name, impl = trigger.group(1).split("\t")
            result[name, impl] = int(totals.group(1))
    return result


def main(times_path, prefix):
    cpu, ir = times(times_path), instructions(prefix)
    names = list(dict.fromkeys(name for name, _ in cpu))
    rows = [("workload", "module Ir", "python Ir", "ratio Ir", "module ms", "python ms", "ratio time")]
    for name in names:
        row = [name]
        if (name, "module") in ir and (name, "python") in ir:
            m, p = ir[name, "module"], ir[name, "python"]
            row += ["{:,}".format(m), "{:,}".format(p), "%.2f" % (m / p)]
        else:
            row += ["-", "-", "-"]
        m, p = cpu[name, "module"], cpu[name, "python"]
        row += ["%.2f" % (m / 1e6), "%.2f" % (p / 1e6), "%.2f" % (m / p)]
        rows.append(tuple(row))
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for r in rows:
        print("  ".join(c.ljust(w) if i == 0 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))))


if __name__ == "__main__":
    main(*sys.argv[1:])
