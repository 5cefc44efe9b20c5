# SPDX-License-Identifier: GPL-2.0-or-later
"""Scripted runs: a list of keys, one numbered picture per step."""
import os
from dataclasses import dataclass, field

from viewer.keys import QUIT, REMOTE, WAIT, parse_steps

# The tour: the menu, Account Info and back, then the channel audio
# screen (genres, a genre's channels, the first channel playing for a
# few seconds) and back, and out of the plug-in.
TOUR = "down,ok,cancel,right,right,ok,ok,ok,ok,wait:2,wait:2,cancel,cancel,cancel"


@dataclass
class Step:
    """What one step showed: its number, what was done, its picture's
    file name, the screen's texts and the lines said meanwhile."""
    number: int
    label: str
    picture: str
    texts: list = field(default_factory=list)
    lines: list = field(default_factory=list)


def picture_name(step, name):
    return "%02d-%s.png" % (step, name)


class Script:
    """Runs keys one step at a time; `steps` holds the Steps done so far
    (also when a signal ends the run midway) and `seen` how many of the
    driver's lines they show."""

    def __init__(self, driver, follower, out, say):
        self.driver = driver
        self.follower = follower
        self.out = out
        self.say = say
        self.steps = []
        self.seen = 0

    def run(self, steps):
        """Runs `steps` (see keys.parse_steps), writing out/NN-key.png
        after each and the start picture as 00-start.png."""
        driver = self.driver
        driver.settle()
        self._snapshot(0, "start", "start")
        for number, (name, arg) in enumerate(steps, 1):
            if driver.plugin_closed():
                self.say("The plug-in has closed; the remaining keys are not used.")
                break
            if name == WAIT:
                driver.run_for(arg)
                label = "wait %g s" % arg
            else:
                driver.press(name)
                label = name
                if not driver.settle():
                    label += " (the portal has not answered yet)"
            self._snapshot(number, name, label)

    def _snapshot(self, number, name, label):
        self.follower.check()
        path = self.follower.write(os.path.join(self.out, picture_name(number, name)))
        lines, self.seen = self.driver.news(self.seen)
        self.steps.append(Step(number, label, os.path.basename(path), list(self.follower.texts), lines))
        self.say("[%02d] %s -> %s" % (number, label, path))
        for line in self.follower.texts + lines:
            self.say("     " + line)


def remote(driver, follower):
    """The live view's keys during a scripted run: remote keys are
    pressed between the script's own; q ends only a run from a terminal."""
    def press(name):
        if name == QUIT or name not in REMOTE:
            return False
        driver.press(name)
        follower.check()
        return True
    return press


def tour_steps():
    return parse_steps(TOUR)
