"""Scripted runs: a list of keys, one numbered picture per step."""
import os

from receiver import render
from viewer import textview
from viewer.keys import WAIT, parse_steps

# The tour: the menu, Account Info and back, then the channel audio
# screen (genres, a genre's channels, the first channel playing for a
# few seconds) and back, and out of the plug-in.
TOUR = "down,ok,cancel,right,right,ok,ok,ok,ok,wait:2,wait:2,cancel,cancel,cancel"


def picture_name(step, name):
    return "%02d-%s.png" % (step, name)


def run_steps(driver, steps, out, say):
    """Runs `steps` (see keys.parse_steps), writing out/NN-key.png after
    each and the start picture as 00-start.png; returns the paths."""
    pictures = []

    def snapshot(step, name, label):
        path = render.save(driver.session, os.path.join(out, picture_name(step, name)))
        pictures.append(path)
        say("[%02d] %s -> %s" % (step, label, path))
        for line in textview.describe(driver.session) + driver.take_messages():
            say("     " + line)

    driver.settle()
    snapshot(0, "start", "start")
    for step, (name, arg) in enumerate(steps, 1):
        if not driver.session.dialogs:
            say("The plug-in has closed; the remaining keys are not used.")
            break
        if name == WAIT:
            driver.run_for(arg)
            label = "wait %g s" % arg
        else:
            driver.press(name)
            label = name
            if not driver.settle():
                label += " (the portal has not answered yet)"
        snapshot(step, name, label)
    return pictures


def tour_steps():
    return parse_steps(TOUR)
