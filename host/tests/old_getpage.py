# SPDX-License-Identifier: GPL-2.0-or-later
"""One call of Twisted's own getPage, as Twisted releases before 21.2 have
it (run as a script under an interpreter whose Twisted still has it), or of
any getPage given to `call`.

    python old_getpage.py <<< "(url, {keyword: value, ...})"

prints the outcome of the call and the errors the reactor logged meanwhile
as a Python literal. The call and what is printed are literals so that
bytes and text stay apart."""
import ast
import sys


def outcome(result):
    """What a caller of getPage can see of its result, as a literal:
    ("page", body), ("failure", type name, details) or ("raised", type
    name) when getPage itself raised."""
    from twisted.python.failure import Failure

    if not isinstance(result, Failure):
        return ("page", result)
    error = result.value
    details = tuple(getattr(error, name, None) for name in ("status", "message", "response", "location"))
    if details == (None,) * 4:
        details = str(error)
    return ("failure", type(error).__name__, details)


def call(getPage, url, kwargs, run_until):
    """The outcome of getPage(url, **kwargs); `run_until(done)` runs the
    reactor until done() is true."""
    results = []
    try:
        getPage(url, **kwargs).addBoth(results.append)
    except Exception as e:
        return ("raised", type(e).__name__)
    run_until(lambda: results)
    return outcome(results[0])


def main():
    import warnings

    from twisted.internet import reactor
    from twisted.logger import globalLogPublisher
    from twisted.web.client import getPage

    logged = []
    globalLogPublisher.addObserver(lambda event: "log_failure" in event and logged.append(event["log_failure"]))

    warnings.simplefilter("ignore", DeprecationWarning)   # getPage is deprecated in these releases

    def run_until(done):
        while not done():
            reactor.iterate(0.05)

    url, kwargs = ast.literal_eval(sys.stdin.read())
    result = call(getPage, url, kwargs, run_until)
    print(repr((result, [type(f.value).__name__ for f in logged])))


if __name__ == "__main__":
    main()
