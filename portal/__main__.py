# SPDX-License-Identifier: GPL-2.0-or-later
"""python3 -m portal [--port 8780] [--data FILE] [--seconds N]

Serves the portal on 127.0.0.1 until interrupted. The first line printed is
the base address; then one line per account with the text to configure in
the plug-in.
"""

import argparse
import sys

from portal.catalog import read

DEFAULT_PORT = 8780


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m portal",
                                     description="Emulated IPTV portal.")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT,
                        help=f"TCP port on 127.0.0.1 (default {DEFAULT_PORT}; "
                             "0 picks a free one)")
    parser.add_argument("--data", help="data file (default: the demo data)")
    parser.add_argument("--seconds", type=float,
                        help="default length of the audio streams")
    args = parser.parse_args(argv)

    from twisted.internet import reactor
    from twisted.internet.error import CannotListenError
    from portal.server import Portal

    try:
        portal = Portal(read(args.data, args.seconds))
        portal.listen(args.port, reactor=reactor)
    except (ValueError, CannotListenError) as e:
        print(f"portal: {e}", file=sys.stderr)
        return 1
    print(f"Portal at {portal.base_url}")
    for line in portal.account_lines():
        print("  " + line)
    sys.stdout.flush()
    reactor.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
