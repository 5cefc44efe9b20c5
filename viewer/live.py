"""The live view: a page served on the loopback interface by the run's
own reactor. It shows the receiver's screen as it changes, a remote
control whose keys take the terminal's path, the active screen's texts,
what the run said, the player's state and, where the channel audio is
recorded, its sound.

    /            the page (viewer/page/)
    /events      server-sent events: the state whenever it changes, with
                 the screen's picture (a JPEG, base64) when that changed
    /key         POST, the body a key name; 400 when it is not a key here
    /audio       the recording as it is written, an endless WAV stream

Only this run's own page is answered: a request must name this address as
its host (a page of another site, reached by a name that resolves to the
loopback interface, is refused), and a key press must come from this page
(another site open in the same browser cannot press keys): 403 otherwise.
"""
import base64
import json
import os

from twisted.internet import reactor
from twisted.internet.error import CannotListenError
from twisted.web import resource, server

from viewer.soundstream import SoundStream

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page")
FILES = {
    b"": ("index.html", b"text/html; charset=utf-8"),
    b"page.js": ("page.js", b"text/javascript; charset=utf-8"),
    b"page.css": ("page.css", b"text/css; charset=utf-8"),
}
LOOPBACK = "127.0.0.1"
KEEP_LINES = 300      # lines a page opened late is given
FLUSH_TURNS = 3       # reactor turns that send the last event at the end


class LiveView:
    """Listens at once (listen); what it shows comes with attach."""

    def __init__(self):
        self.follower = None
        self.press = None        # key name -> True when it was taken
        self.sound = None        # the recording's raw file, when there is one
        self.sound_note = ""     # what the page says instead, when not
        self.ended = False
        self.port = None
        self._pages = []         # open /events requests
        self._streams = []       # open /audio streams
        self._sent = 0           # lines the open pages have
        self._shown = 0          # the picture version the open pages have
        self._listening = None
        self._site = server.Site(self._root())
        self._site.noisy = False
        self._site.log = lambda request: None

    def listen(self, port):
        """Listens on the loopback interface at `port`, or at any free
        port when it is taken; returns the line that announces the page."""
        try:
            self._listening = reactor.listenTCP(port, self._site, interface=LOOPBACK)
            taken = ""
        except CannotListenError:
            self._listening = reactor.listenTCP(0, self._site, interface=LOOPBACK)
            taken = " (port %d is taken)" % port
        self.port = self._listening.getHost().port
        return "Live view: %s%s" % (self.url, taken)

    @property
    def url(self):
        return "http://%s:%d/" % (LOOPBACK, self.port)

    def attach(self, follower, press, sound=None, sound_note=""):
        self.follower, self.press = follower, press
        self.sound, self.sound_note = sound, sound_note
        follower.listeners.append(self.changed)

    def changed(self):
        """Sends what changed to every open page."""
        event = self._event(self.follower.lines[self._sent:], self.follower.version > self._shown)
        self._sent, self._shown = len(self.follower.lines), self.follower.version
        for request in list(self._pages):
            request.write(event)

    def _event(self, lines, picture):
        f = self.follower
        if f is None:
            return b"data: " + json.dumps({"version": 0, "lines": [], "ended": self.ended}).encode() + b"\n\n"
        state = {"version": f.version, "texts": f.texts, "player": f.player, "portal": f.portal, "lines": lines,
                 "audio": f.audio, "sound": self.sound is not None, "sound_note": self.sound_note,
                 "ended": self.ended}
        if picture and f.jpeg:
            state["picture"] = base64.b64encode(f.jpeg).decode()
        return b"data: " + json.dumps(state).encode() + b"\n\n"

    def end(self):
        """Tells the open pages that the run has ended and stops serving."""
        self.ended = True
        if self.follower is not None:
            self.changed()
        for request in list(self._pages):
            request.finish()
        for stream in list(self._streams):
            stream.close()
        if self._listening is not None:
            self._listening.stopListening()
            self._listening = None
        if not reactor.running:
            for _ in range(FLUSH_TURNS):
                reactor.iterate(0.01)

    # -- the site ------------------------------------------------------
    def _own_page(self, request):
        hosts = [b"%s:%d" % (name, self.port) for name in (LOOPBACK.encode(), b"localhost")]
        origin = request.getHeader(b"origin")
        return request.getHeader(b"host") in hosts and (
            request.method != b"POST" or origin is None or origin in [b"http://" + h for h in hosts])

    def _root(self):
        root = _Files(self._own_page)
        root.putChild(b"events", _Leaf(get=self._events))
        root.putChild(b"key", _Leaf(post=self._key))
        root.putChild(b"audio", _Leaf(get=self._audio))
        return root

    def _events(self, request):
        request.setHeader(b"content-type", b"text/event-stream")
        request.setHeader(b"cache-control", b"no-store")
        lines = self.follower.lines[-KEEP_LINES:] if self.follower is not None else []
        request.write(b"retry: 1000\n\n" + self._event(lines, True))
        if self.ended:
            return b""
        self._pages.append(request)
        request.notifyFinish().addBoth(lambda _: self._pages.remove(request))
        return server.NOT_DONE_YET

    def _key(self, request):
        name = request.content.read(64).decode("utf-8", "replace").strip()
        if self.press is None or self.ended or not self.press(name):
            request.setResponseCode(400)
            return ("%r is not a key this run takes now" % name).encode()
        request.setResponseCode(204)
        return b""

    def _audio(self, request):
        if self.sound is None or self.ended:
            request.setResponseCode(404)
            return (self.sound_note or "no recording").encode()
        stream = SoundStream(request, self.sound)
        self._streams.append(stream)
        request.notifyFinish().addBoth(lambda _: self._streams.remove(stream))
        return server.NOT_DONE_YET


class _Leaf(resource.Resource):
    """A resource answered by plain functions of the request."""
    isLeaf = True

    def __init__(self, get=None, post=None):
        resource.Resource.__init__(self)
        self._get, self._post = get, post

    def render_GET(self, request):
        if self._get is None:
            return resource.NoResource().render(request)
        return self._get(request)

    def render_POST(self, request):
        if self._post is None:
            return resource.NoResource().render(request)
        return self._post(request)


class _Files(resource.Resource):
    """The page's own files, read from viewer/page/ when asked for; the
    root of the site, which answers only what `own_page` lets through."""

    def __init__(self, own_page):
        resource.Resource.__init__(self)
        self._own_page = own_page

    def getChildWithDefault(self, name, request):
        if not self._own_page(request):
            return resource.ForbiddenResource("not this run's page")
        return resource.Resource.getChildWithDefault(self, name, request)

    def getChild(self, name, request):
        if name in FILES and not request.postpath:
            return self
        return resource.NoResource()

    def render_GET(self, request):
        name, kind = FILES[request.prepath[-1] if request.prepath else b""]
        request.setHeader(b"content-type", kind)
        request.setHeader(b"cache-control", b"no-store")
        with open(os.path.join(PAGE, name), "rb") as f:
            return f.read()
