# SPDX-License-Identifier: GPL-2.0-or-later
"""A scripted run leaves a report, index.html, in its folder: each step
with its key, its picture and the screen's texts in order; the last line
printed names it."""
import pytest

from report_page import Report


@pytest.mark.timeout(120)
def test_scripted_run_leaves_a_report_of_its_steps(main_run):
    status, output = main_run.run("--keys", "down,ok,wait:2,cancel")
    assert status == 0, output
    folder = main_run.out.resolve()
    report = folder / "index.html"
    assert output.splitlines()[-1] == "Run report: %s" % report

    steps = Report(report).steps
    assert [s["id"] for s in steps] == ["step-%02d" % n for n in range(5)]
    names = ["00-start.png", "01-down.png", "02-ok.png", "03-wait.png", "04-cancel.png"]
    assert [s["picture"] for s in steps] == names
    for name in names:
        assert "%s/%s" % (folder, name) in output      # the pictures the run wrote
        assert (folder / name).stat().st_size > 0
    labels = ["[00] start", "[01] down", "[02] ok", "[03] wait 2 s", "[04] cancel"]
    for step, label in zip(steps, labels):
        assert label in step["text"]
    assert "[Live TV]" in steps[0]["text"] and "[Account Info]" in steps[1]["text"]
    assert "MAC : 00:1A:79:00:00:01" in steps[3]["text"]
    assert "Vexilo MainMenu" in steps[4]["text"]
