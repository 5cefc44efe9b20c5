# SPDX-License-Identifier: GPL-2.0-or-later
"""The middle of a run: the receiver driven by the given keys, the tour or
the terminal, followed on the terminal and in the live view."""
import os
import sys

from viewer import scripted
from viewer.audio import Monitor
from viewer.console import Console
from viewer.follow import Follower


class Drive:
    def __init__(self, args, say, start):
        self.args = args
        self.say = say
        self.start = start
        self.follower = None
        self.script = None
        self.intro = []         # what was said before the steps

    def run(self):
        args = self.args
        if args.steps is not None or args.tour or not sys.stdin.isatty():
            self._scripted()
        else:
            self._interactive()

    def _follow(self, picture):
        """The follower of the receiver for the terminal and the live view."""
        raw = self.start.output.raw
        self.follower = Follower(self.start.driver, picture, Monitor(raw) if raw else None)
        return self.follower

    def _show(self, press):
        """Starts following; the live view's keys go to `press`."""
        live, output = self.start.live, self.start.output
        if live is not None:
            raw = output.raw
            live.attach(self.follower, press, raw,
                        "" if raw else "The channel audio plays into %s here, not in the page." % output.sink)
        self.follower.start()

    def _scripted(self):
        args, say, driver = self.args, self.say, self.start.driver
        steps = args.steps if args.steps is not None else scripted.tour_steps()
        if args.steps is None:
            say("No terminal on standard input: running the tour (%s)." % scripted.TOUR
                if not args.tour else "Running the tour (%s)." % scripted.TOUR)
        self.intro = list(say.lines)
        self.script = scripted.Script(driver, self._follow(None), self.start.folder, say)
        self._show(scripted.remote(driver, self.follower))
        self.script.run(steps)

    def _interactive(self):
        picture = os.path.join(self.start.folder, "screen.png")
        console = Console(self.start.driver, self._follow(picture), self.say, picture, intro=list(self.say.lines))
        self._show(console.key)
        console.run()
