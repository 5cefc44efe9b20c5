"""The plug-in running in the simulated receiver, to see and drive.

    python3 -m receiver.main [options]      (bash tools/run.sh [options])

From a terminal the keyboard is the remote control; with --keys the
given keys run and one picture per step is written; with no terminal on
standard input a short tour runs. See --help."""
import argparse
import os
import shutil
import signal
import sys
import tempfile

from receiver import audio, keys, processes, scripted
from receiver.boot import REPO
from receiver.portalsetup import portal_text, start_emulator

EMULATOR_PORT = 8780
PID_FILE = "/tmp/.sonaro.pid"


said = []


def say(text=""):
    said.append(text)
    print(text, flush=True)


def parse_args(argv):
    parser = argparse.ArgumentParser(
        prog="bash tools/run.sh",
        description="Runs the plug-in in the simulated receiver and draws its screen to PNG files. "
                    "From a terminal, the keyboard is the remote: arrows, Enter = OK, "
                    "Esc or Backspace = EXIT, g = green, q = quit. Without a terminal on standard "
                    "input a short tour runs.")
    parser.add_argument("--keys", metavar="KEYS",
                        help="run these keys and exit, e.g. right,down,ok,wait:3,cancel "
                             "(keys: %s; wait[:SECONDS] lets the receiver run)" % ", ".join(keys.REMOTE))
    parser.add_argument("--tour", action="store_true", help="run the built-in tour, even from a terminal")
    parser.add_argument("--out", default="out/screens", metavar="DIR",
                        help="folder for the pictures (default: out/screens)")
    layout = parser.add_mutually_exclusive_group()
    layout.add_argument("--hd", dest="hd", action="store_true", default=True,
                        help="1280x720 layout (the default)")
    layout.add_argument("--fhd", dest="hd", action="store_false", help="1920x1080 layout")
    parser.add_argument("--portal", metavar="URL",
                        help="a real portal instead of the emulator, e.g. http://portal.example:8080/c/")
    parser.add_argument("--mac", help="the box's MAC address for the portal "
                                      "(default with the emulator: its first demo account)")
    parser.add_argument("--port", type=int, default=EMULATOR_PORT,
                        help="the emulator's port on 127.0.0.1 (default %d; taken: any free one)"
                             % EMULATOR_PORT)
    parser.add_argument("--seconds", type=float, default=30.0,
                        help="length of the emulator's channel streams (default 30)")
    parser.add_argument("--sink", help="GStreamer audio sink for the channel audio "
                                       "(default: alsasink when this machine has a sound card)")
    parser.add_argument("--wav", metavar="FILE",
                        help="record the channel audio to this WAV file instead of playing it "
                             "(the default without a sound card: DIR/audio.wav)")
    args = parser.parse_args(argv)
    try:
        args.steps = keys.parse_steps(args.keys) if args.keys is not None else None
        args.portal_text = portal_text(args.portal, args.mac) if args.portal else None
    except ValueError as e:
        parser.error(str(e))
    if not 0 < args.seconds <= 3600:
        parser.error("--seconds takes 0 to 3600 seconds")
    return args


def _ending_signal(signum, frame):
    """SIGTERM or SIGHUP: end as after the last key, stopping the players."""
    from twisted.internet import reactor
    if reactor.running:
        reactor.callFromThread(reactor.stop)
    else:
        raise SystemExit(128 + signum)


def build_dirs():
    lib = os.environ.get("VEXILO_LIB") or os.path.join(REPO, "build", "lib")
    bindir = os.environ.get("VEXILO_BIN") or os.path.join(REPO, "build", "bin")
    return os.path.abspath(lib), os.path.abspath(bindir)


def main(argv=None):
    args = parse_args(argv)
    lib, bindir = build_dirs()
    if not os.path.exists(os.path.join(lib, "Launcher.so")):
        say("Launcher.so is not in %s: build first (bash tools/run.sh builds everything)." % lib)
        return 1
    if not os.access(os.path.join(bindir, "aurivox"), os.X_OK):
        say("aurivox is not in %s: the channel audio screen will not play." % bindir)
    os.environ["PATH"] = bindir + os.pathsep + os.environ.get("PATH", "")
    if REPO not in sys.path:
        sys.path.append(REPO)

    for signum in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, _ending_signal)
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="vexilo-run-")
    driver, output = None, None
    try:
        output = audio.choose(args.sink, args.wav, workdir, os.path.join(out, "audio.wav"))
        driver = start(args, lib, output)
        if driver is None:
            return 1
        if args.steps is not None or args.tour or not sys.stdin.isatty():
            steps = args.steps if args.steps is not None else scripted.tour_steps()
            if args.steps is None:
                say("No terminal on standard input: running the tour (%s)." % scripted.TOUR
                    if not args.tour else "Running the tour (%s)." % scripted.TOUR)
            pictures = scripted.run_steps(driver, steps, out, say)
            say("Pictures: %d in %s (%s ... %s)" % (len(pictures), out, os.path.basename(pictures[0]),
                                                    os.path.basename(pictures[-1])))
        else:
            from receiver.console import Console
            picture = os.path.join(out, "screen.png")
            Console(driver, picture, intro=list(said)).run()
            say("Last picture: %s" % picture)
        return 0
    finally:
        finish(driver, output, workdir)


def start(args, lib, output):
    """Boots the receiver with the portal and the audio settings, imports
    the plug-in and opens its main menu; returns the Driver, or None
    after saying why it could not."""
    import receiver
    from receiver import pending
    from receiver.driver import Driver

    rx = receiver.boot(hd=args.hd, portals=[], lib_dir=lib)
    say("Simulated receiver: %s layout." % ("1280x720" if args.hd else "1920x1080"))
    counter = pending.install()
    if args.portal_text:
        text = args.portal_text
    else:
        emulator = start_emulator(args.port, args.seconds, say)
        text = emulator.portal_text(args.mac)
    rx.set_portals([text])
    say("Portal configured in the plug-in: %s" % text)
    try:
        import Launcher
    except Exception as e:
        say("The plug-in could not be loaded: %s: %s" % (type(e).__name__, e))
        return None
    _audio_settings(output)
    say(output.describe())
    driver = Driver(rx, counter)
    try:
        rx.session.open(Launcher.VexiloLauncher)
    except Exception as e:
        say("The main menu could not be opened: %s: %s" % (type(e).__name__, e))
        return None
    return driver


def _audio_settings(output):
    """The Sonaro plug-in's sink setting, when that plug-in is installed."""
    from Components.config import config
    try:
        sink = config.plugins.Sonaro.sync
    except AttributeError:
        return
    if output.sink not in sink.choices:
        sink.choices.append(output.sink)
        sink.descriptions.append(output.sink)
    sink.value = output.sink


def finish(driver, output, workdir):
    """Closes the plug-in's screens, stops the players it started, and
    writes the audio capture."""
    if driver is not None:
        driver.close_all()
        for line in driver.take_messages():
            say(line)
    stopped = processes.stop_descendants()
    if stopped:
        say("Stopped the processes the plug-in started: %s." % ", ".join(stopped))
    if output is not None:
        wav = output.finish()
        if wav:
            say("Channel audio recorded: %s" % wav)
        elif output.wav:
            say("No channel audio was played, so no recording was written.")
    shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
