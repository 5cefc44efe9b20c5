"""Interactive use in a terminal: the keyboard is the remote control.

Arrows move, Enter is OK, Esc or Backspace is EXIT, g is the green key
and q quits. The reactor keeps running while it waits for keys, so
portal replies arrive and the picture follows them. After every key,
and whenever the screen changes, the picture file is rewritten and the
terminal shows the active screen's texts beside its path."""
import os
import sys
import termios
import tty

from twisted.internet import process, reactor
from twisted.internet.task import LoopingCall

from receiver import render
from viewer import textview
from viewer.keys import ESC, QUIT, split_terminal_input

HELP = "Keys: arrows move   Enter OK   Esc/Backspace back   g green   q quit"
ESC_WAIT = 0.06   # a lone Esc is the Esc key when nothing follows this soon
REFRESH = 0.25    # seconds between looks at the screen
KEEP_MESSAGES = 6


class Console:
    def __init__(self, driver, picture, intro=(), fd=0):
        self.driver = driver
        self.intro = list(intro)
        self.picture = picture
        self.fd = fd
        self.pending_input = b""
        self.messages = []
        self.state = None
        self.escape_timer = None
        self.stopping = False
        self.refresher = LoopingCall(self.refresh)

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
        if self.stopping:
            return
        if name == QUIT:
            self.quit()
            return
        self.driver.press(name)
        self.refresh(force=True)

    def refresh(self, force=False):
        if self.stopping:
            return
        # the reactor runs without its signal handlers (the command has its
        # own), so ended children are collected here
        process.reapAllProcesses()
        if not self.driver.session.dialogs:
            self.messages.append("The plug-in has closed.")
            self.draw()
            self.quit()
            return
        state = render.screen_state(self.driver.session)
        new = self.driver.take_messages()
        if force or new or state != self.state:
            self.state = state
            render.save(self.driver.session, self.picture)
            self.messages = (self.messages + new)[-KEEP_MESSAGES:]
            self.draw()

    def draw(self):
        lines = self.intro + ["", "Picture: %s" % self.picture, ""]
        lines += textview.describe(self.driver.session)
        lines += [""] + self.messages + ["", HELP]
        try:
            sys.stdout.write("\x1b[H\x1b[2J" + "\n".join(lines) + "\n")
            sys.stdout.flush()
        except OSError:   # the terminal has gone: the run is ending
            from viewer.main import silence_output
            silence_output()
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
            reactor.addReader(self)
            reactor.callWhenRunning(self.refresher.start, REFRESH)
            reactor.run(installSignalHandlers=False)
        finally:
            reactor.removeReader(self)
            if self.refresher.running:
                self.refresher.stop()
            try:
                termios.tcsetattr(self.fd, termios.TCSADRAIN, saved)
            except termios.error:
                pass   # the terminal has gone
