# SPDX-License-Identifier: GPL-2.0-or-later
"""The main command's options, all checked before anything is set up or
built: a wrong one ends the command with one line naming it and what is
wrong, and exit status 2. Only the standard library is used here, so the
check runs before the project's packages are installed."""
import argparse
import os
import re
import sys
import tempfile
import urllib.parse

from viewer import keys

PROG = "bash tools/run.sh"
EMULATOR_PORT = 8780
VIEW_PORT = 8781
DEFAULT_OUT = "out"

# 00:1A:79:00:00:01, 00-1A-79-00-00-01, 001A.7900.0001, 001A79000001
MAC_FORMS = [re.compile(p) for p in (r"[0-9a-f]{2}(:[0-9a-f]{2}){5}", r"[0-9a-f]{2}(-[0-9a-f]{2}){5}",
                                     r"[0-9a-f]{4}(\.[0-9a-f]{4}){2}", r"[0-9a-f]{12}")]


class Parser(argparse.ArgumentParser):
    def error(self, message):
        """One line, exit status 2 (argparse would add the usage)."""
        self.exit(2, "%s: %s\n" % (self.prog, message))


class OptionError(ValueError):
    def __init__(self, option, value, what):
        ValueError.__init__(self, "%s %s: %s" % (option, value, what))


def parser():
    p = Parser(
        prog=PROG,
        description="Runs the plug-in in the simulated receiver and draws its screen to PNG files. "
                    "From a terminal, the keyboard is the remote: arrows, Enter = OK, "
                    "Esc or Backspace = EXIT, g = green, q = quit. Without a terminal on standard "
                    "input a short tour runs. Every run serves a live view on 127.0.0.1 (the screen, a "
                    "remote control and the channel audio) and writes its pictures to a folder of its "
                    "own, DIR/DATE-TIME, and DIR/latest names the last one; a scripted run or the tour "
                    "also writes a report there, index.html.")
    p.add_argument("--keys", metavar="KEYS",
                   help="run these keys and exit, e.g. right,down,ok,wait:3,cancel "
                        "(keys: %s; wait[:SECONDS] lets the receiver run)" % ", ".join(keys.REMOTE))
    p.add_argument("--tour", action="store_true", help="run the built-in tour, even from a terminal")
    p.add_argument("--out", default=DEFAULT_OUT, metavar="DIR",
                   help="folder of the runs' picture folders (default: %s)" % DEFAULT_OUT)
    layout = p.add_mutually_exclusive_group()
    layout.add_argument("--hd", dest="hd", action="store_true", default=True,
                        help="1280x720 layout (the default)")
    layout.add_argument("--fhd", dest="hd", action="store_false", help="1920x1080 layout")
    p.add_argument("--portal", metavar="URL",
                   help="a real portal instead of the emulator, e.g. http://portal.example:8080/c/")
    p.add_argument("--mac", help="the box's MAC address for the portal, e.g. 00:1A:79:00:00:01 "
                                 "(default with the emulator: its first demo account)")
    p.add_argument("--port", type=int, default=EMULATOR_PORT,
                   help="the emulator's port on 127.0.0.1, 0 for any free one "
                        "(default %d; when taken: any free one)" % EMULATOR_PORT)
    p.add_argument("--view-port", type=int, default=VIEW_PORT, metavar="N",
                   help="the live view's port on 127.0.0.1, 0 for any free one "
                        "(default %d; when taken: any free one)" % VIEW_PORT)
    p.add_argument("--no-view", dest="view", action="store_false", help="serve no live view")
    p.add_argument("--seconds", type=float, default=30.0,
                   help="length of the emulator's channel streams (default 30)")
    p.add_argument("--sink", help="GStreamer audio sink for the channel audio "
                                  "(default: alsasink when this machine has a sound card)")
    p.add_argument("--python", metavar="VERSION|PATH",
                   help="run the receiver, and so the plug-in, under this interpreter: a version such as 3.13 "
                        "(another Debian release's, unpacked into the build folder the first time) or a path "
                        "(default: this machine's 3.11); one not at hand is refused with those that are")
    p.add_argument("--wav", metavar="FILE",
                   help="record the channel audio to this WAV file instead of playing it "
                        "(the default without a sound card: audio.wav in the run's folder)")
    return p


def parse(argv=None):
    """The checked options; a wrong one ends the process (status 2)."""
    p = parser()
    args = p.parse_args(argv)
    try:
        check(args)
    except ValueError as e:
        p.error(str(e))
    return args


def check(args):
    """Checks and completes `args`; ValueError names the option. The
    folders come last: they are created when missing."""
    try:
        args.steps = keys.parse_steps(args.keys) if args.keys is not None else None
    except ValueError as e:
        raise OptionError("--keys", args.keys, str(e)) from None
    for option, port in (("--port", args.port), ("--view-port", args.view_port)):
        if not 0 <= port <= 65535:
            raise OptionError(option, port, "a port is 0 (any free one) to 65535")
    if not 0 < args.seconds <= 3600:
        raise OptionError("--seconds", args.seconds, "a stream lasts more than 0 and at most 3600 seconds")
    if args.sink is not None and not re.fullmatch(r"[A-Za-z0-9_-]+", args.sink):
        raise OptionError("--sink", args.sink, "not the name of a GStreamer element, such as alsasink")
    if args.sink is not None and args.wav is not None:
        raise OptionError("--sink", args.sink, "a recording (--wav) plays into its own sink; give one of them")
    if args.mac is not None:
        args.mac = mac_address(args.mac)
    args.portal_text = portal_text(args.portal, args.mac) if args.portal is not None else None
    args.out = writable_folder("--out", args.out)
    if args.wav is not None:
        wav = os.path.abspath(args.wav)
        if os.path.isdir(wav) or args.wav.endswith("/"):
            raise OptionError("--wav", args.wav, "names a folder, not a file")
        try:
            writable_folder("--wav", os.path.dirname(wav))
        except OptionError as e:
            raise OptionError("--wav", args.wav, str(e).split(": ", 1)[1].replace("the folder", "its folder")) from None
        args.wav = wav
    # made only once every option is right
    for folder in (args.out, args.wav and os.path.dirname(args.wav)):
        if folder:
            try:
                os.makedirs(folder, exist_ok=True)
            except OSError as e:
                raise OptionError("--out" if folder == args.out else "--wav", folder,
                                  "the folder cannot be made: %s" % (e.strerror or e)) from None


def mac_address(text):
    """The MAC in its usual forms, as 00:1A:79:00:00:01."""
    if not any(form.fullmatch(text.lower()) for form in MAC_FORMS):
        raise OptionError("--mac", text, "not a MAC address such as 00:1A:79:00:00:01")
    digits = re.sub(r"[^0-9a-f]", "", text.lower()).upper()
    return ":".join(digits[i:i + 2] for i in range(0, 12, 2))


def portal_text(url, mac=None):
    """The text a viewer configures for a portal: its address, "/c/", then
    "?mac=" and the box's MAC. An address that already holds "mac=" is
    taken as it is, and then no MAC may be given."""
    try:
        parts = urllib.parse.urlsplit(url)
        port = parts.port
    except ValueError as e:
        raise OptionError("--portal", url, "not an address: %s" % e) from None
    if parts.scheme not in ("http", "https"):
        raise OptionError("--portal", url, "the address begins with http:// or https://")
    if not parts.hostname:
        raise OptionError("--portal", url, "the address names no host")
    if port == 0:
        raise OptionError("--portal", url, "port 0 is no portal's port")
    if "mac=" in url:
        if mac is not None:
            raise OptionError("--mac", mac, "the portal address already holds a MAC (mac=...); give one of them")
        return url
    if mac is None:
        raise OptionError("--portal", url, "a real portal needs the box's MAC address: add --mac 00:1A:79:XX:XX:XX")
    base = url.rstrip("/")
    if base.endswith("/c"):
        base = base[:-2]
    return "%s/c/?mac=%s" % (base, mac)


def writable_folder(option, path):
    """`path` made absolute, after a file was written once in it or, when
    it is missing, in the nearest folder above it that exists."""
    folder = os.path.abspath(path)
    existing = folder
    while not os.path.exists(existing):
        existing = os.path.dirname(existing)
    try:
        fd, probe = tempfile.mkstemp(prefix=".vexilo-probe-", dir=existing)
        os.close(fd)
        os.unlink(probe)
    except OSError as e:
        raise OptionError(option, path, "the folder cannot be written: %s" % (e.strerror or e)) from None
    return folder


if __name__ == "__main__":
    parse(sys.argv[1:])
