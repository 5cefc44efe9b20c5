# SPDX-License-Identifier: GPL-2.0-or-later
"""Terminal input split into remote keys: escape sequences may arrive cut
in two, and a lone Esc is only known to be the Esc key when nothing
follows it."""
import pytest

from viewer.keys import split_terminal_input


@pytest.mark.parametrize("data, keys, rest", [
    (b"\x1b[A\x1b[B\x1b[C\x1b[D", ["up", "down", "right", "left"], b""),
    (b"\x1bOA\x1bOD", ["up", "left"], b""),              # application cursor mode
    (b"\r\n\x7f\x08gq", ["ok", "ok", "cancel", "cancel", "green", "quit"], b""),
    (b"\x1b", [], b"\x1b"),                              # Esc, or the start of an arrow
    (b"\x1b[", [], b"\x1b["),
    (b"\x1b[15~\x1b[C", ["right"], b""),                 # F5 is no remote key
    (b"\x1b\x1b[A", ["cancel", "up"], b""),
    (b"xyz", [], b""),
])
def test_terminal_input(data, keys, rest):
    assert split_terminal_input(data) == (keys, rest)


def test_arrow_cut_in_two_reads():
    keys, rest = split_terminal_input(b"\x1b[")
    assert split_terminal_input(rest + b"B") == (["down"], b"")
