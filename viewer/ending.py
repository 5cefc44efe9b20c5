# SPDX-License-Identifier: GPL-2.0-or-later
"""The end of a run, whatever ended it: each step undoes or reports what
the start and the middle made, and the next steps run even when one fails."""
import os

from Plugins.Extensions.Vexilo.audioplayer import PID_FILE
from receiver import processes
from viewer import audio, cleanup, privatetmp, report, runfolder


class Ending:
    def __init__(self, say, start, drive):
        self.say = say
        self.start = start
        self.drive = drive
        self.ending_from = 0    # where what was said at the end begins
        self.recording = None   # (WAV path, seconds, peak dB), or why there is none

    def run(self):
        """Ends the live view, closes the plug-in's screens, stops every
        process the run started, writes the recording, removes the
        temporary files and writes the report. False when a step of it
        failed."""
        ok = True
        self.ending_from = len(self.say.lines)
        for step in (self._end_view, self._close_screens, self._stop_processes, self._write_recording,
                     self._remove_temporary, self._name_pictures, self._write_report):
            try:
                ok = step() is not False and ok
            except Exception as e:  # the next steps still run
                self.say("Ending the run: %s failed: %s: %s" % (step.__name__.strip("_"), type(e).__name__, e))
                ok = False
        return ok

    def _end_view(self):
        if self.drive.follower is not None:
            self.drive.follower.stop()
        if self.start.live is not None:
            self.start.live.end()

    def _close_screens(self):
        """Closes the plug-in's screens and says what was said meanwhile
        (and what the terminal had no room for)."""
        driver, drive = self.start.driver, self.drive
        if driver is None:
            return
        if drive.script is not None:
            shown = drive.script.seen
        else:
            shown = len(drive.follower.lines) if drive.follower is not None else 0
        driver.close_all()
        for line in driver.news(shown)[0]:
            self.say(line)
        return not driver.errors

    def _stop_processes(self):
        stopped = cleanup.stop_started()
        if stopped:
            self.say("Stopped the processes the run started: %s." % ", ".join(stopped))
        if processes.descendants():
            self.say("Some processes the run started could not be stopped.")
            return False

    def _write_recording(self):
        output = self.start.output
        if output is None:
            return
        try:
            wav = output.finish()
        except OSError as e:
            self.say("The recording could not be written to %s: %s" % (output.wav, e))
            return False
        if wav:
            seconds, peak = audio.facts(wav)
            self.recording = (wav, seconds, peak)
            self.say("Channel audio recorded: %s (%.1f s, %s)" % (wav, seconds, audio.level_words(peak)))
        elif output.wav:
            older = " (the file there is from before)" if os.path.exists(output.wav) else ""
            self.recording = "No channel audio was played, so nothing was written to %s%s." % (output.wav, older)
            self.say(self.recording)
        else:
            self.recording = output.describe()

    def _remove_temporary(self):
        """The run's working folder, and the plug-in's fixed paths in the
        /tmp this run has to itself or holds."""
        start = self.start
        if start.workdir is not None:
            runfolder.remove(start.workdir)
        if start.shared is not None or privatetmp.has_own():
            cleanup.remove_fixed_paths(PID_FILE)
        if start.shared is not None:
            start.shared.release()

    def _name_pictures(self):
        """Names the run's folder (an empty one is removed)."""
        folder = self.start.folder
        if folder is None or not runfolder.finish(folder):
            return
        pictures = sorted(n for n in os.listdir(folder) if n.endswith(".png"))
        if len(pictures) > 1:
            self.say("Pictures: %d in %s (%s ... %s)" % (len(pictures), folder, pictures[0], pictures[-1]))
        elif pictures:
            self.say("Picture: %s" % os.path.join(folder, pictures[0]))
        link = runfolder.latest(folder)
        if os.path.islink(link) and os.readlink(link) == os.path.basename(folder):
            self.say("%s names this run's folder." % link)

    def _write_report(self):
        """The report of a scripted run or the tour, named last."""
        script, folder = self.drive.script, self.start.folder
        if script is None or not script.steps or not os.path.isdir(folder):
            return
        title = "Vexilo in the simulated receiver: %s" % os.path.basename(folder)
        path = report.write(folder, title, self.drive.intro, script.steps,
                            self.recording or "No recording.", self.say.lines[self.ending_from:])
        self.say("Run report: %s" % path)
