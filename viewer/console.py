# SPDX-License-Identifier: GPL-2.0-or-later
"""Interactive use in a terminal: the keyboard is the remote control.

Arrows move, Enter is OK, Esc or Backspace is EXIT, g is the green key
and q quits. The reactor keeps running while it waits for keys, so
portal replies arrive and the picture follows them. Whenever the screen
or what the run says changes, the terminal shows the active screen's
texts, the player's state and the last lines said."""
import os
import termios
import tty

from twisted.internet import reactor

from viewer.driver import STARTED, STOPPED
from viewer.keys import ESC, QUIT, REMOTE, split_terminal_input

HELP = "Keys: arrows move   Enter OK   Esc/Backspace back   g green (on the TV screen: plug-ins)   q quit"
ESC_WAIT = 0.06   # a lone Esc is the Esc key when nothing follows this soon
KEEP_MESSAGES = 6
# cursor home, then each line ends by clearing the rest of it and the last
# the rest of the screen: no blank frame between two pictures
HOME, END_OF_LINE, END_OF_SCREEN = "\x1b[H", "\x1b[K", "\x1b[J"


class Console:
    """`say` prints, and knows whether the terminal is still there;
    `follower` tells what changed (follow.Follower)."""

    def __init__(self, driver, follower, say, picture, intro=(), fd=0):
        self.driver = driver
        self.follower = follower
        self.say = say
        self.intro = list(intro)
        self.picture = picture
        self.fd = fd
        self.pending_input = b""
        self.closing_line = []
        self.escape_timer = None
        self.stopping = False

    # The reactor's reader interface for the terminal.
    def fileno(self):
        return self.fd

    def logPrefix(self):
        return "terminal"

    def connectionLost(self, reason):
        pass

    def doRead(self):
        data = os.read(self.fd, 1024)
        if not data:
            self.quit()
            return
        if self.escape_timer is not None and self.escape_timer.active():
            self.escape_timer.cancel()
        names, self.pending_input = split_terminal_input(self.pending_input + data)
        for name in names:
            self.key(name)
        if self.pending_input == ESC:
            self.escape_timer = reactor.callLater(ESC_WAIT, self.lone_escape)

    def lone_escape(self):
        self.pending_input = b""
        self.key("cancel")

    def key(self, name):
        """A key from the terminal or the live view; False when it is
        not one."""
        if self.stopping or (name != QUIT and name not in REMOTE):
            return False
        if name == QUIT:
            self.quit()
            return True
        self.driver.press(name)
        self.follower.check()
        return True

    def changed(self):
        if self.stopping:
            return
        if self.driver.plugin_closed():
            self.closing_line = ["The plug-in has closed."]
            self.draw()
            self.quit()
            return
        self.draw()

    def draw(self):
        f = self.follower
        lines = self.intro + ["", "Picture: %s" % self.picture, ""] + f.texts
        if f.player:
            lines += ["", "Player: " + f.player]
        if f.audio is not None and f.audio["seconds"]:
            lines.append("Recorded: %.1f s" % f.audio["seconds"]
                         + ("" if f.audio["level"] is None else ", peak %g dB now" % f.audio["level"]))
        # the player's starts and stops are told by its state line above
        said = [line for line in f.lines if not line.startswith((STARTED, STOPPED))]
        lines += [""] + said[-KEEP_MESSAGES:] + self.closing_line + ["", HELP]
        text = HOME + "".join(line + END_OF_LINE + "\n" for line in lines) + END_OF_SCREEN
        if not self.say.write(text):   # the terminal has gone: the run is ending
            self.quit()

    def quit(self):
        if not self.stopping:
            self.stopping = True
            reactor.stop()

    def run(self):
        """Runs until q, the plug-in closing, end of input or a signal
        that stops the reactor (the command's handlers do)."""
        saved = termios.tcgetattr(self.fd)
        try:
            tty.setcbreak(self.fd)
            self.say.write("\x1b[H\x1b[2J")
            self.follower.listeners.append(self.changed)
            self.draw()
            reactor.addReader(self)
            reactor.run(installSignalHandlers=False)
        finally:
            reactor.removeReader(self)
            self.follower.listeners.remove(self.changed)
            try:
                termios.tcsetattr(self.fd, termios.TCSADRAIN, saved)
            except termios.error:
                pass   # the terminal has gone
