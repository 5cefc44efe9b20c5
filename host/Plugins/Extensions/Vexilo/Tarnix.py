# SPDX-License-Identifier: GPL-2.0-or-later
"""Live TV: the channel browser (genres, then channels, then playing) and
the portals/settings screen."""
import json

from enigma import eConsoleAppContainer, eServiceReference, getDesktop
from twisted.internet.error import ConnectionDone, DNSLookupError

from Plugins.Extensions.Vexilo import audioplayer
from Plugins.Extensions.Vexilo.browser import BrowserScreen
from Plugins.Extensions.Vexilo.commons.commons import Ver, conf, log
from Plugins.Extensions.Vexilo.portal import PortalClient


def failureText(failure):
    if failure.check(ConnectionDone):
        return "Connection Failed."
    if failure.check(DNSLookupError):
        return "DNS lookup failed"
    return "Request failed."


class Vexilo(BrowserScreen):
    """Browses the selected portal: OK on the (empty) genre list loads the
    genres, OK on a genre loads its channels, OK on a channel asks the
    portal for its stream and hands the reply to playURL. EXIT goes back
    from the channels to the genres, and closes from the genres.

    As in the receiver's channel list, a genre's channels open with the
    cursor on the first, and going back puts it on the genre left. The
    title names the screen the menu opened (the channel audio screen
    builds on this one and plays channels through startSonaro) and, in a
    genre, the genre."""

    FOOTER = "OK select    GREEN stop audio    EXIT back"

    def __init__(self, session):
        BrowserScreen.__init__(self, session, self.heading(), {"green": self.resetAudio})
        self.inGeneres = True
        self.inChannels = False
        self.inProgress = False
        self.genres = []
        self.channels = []
        self.currentGenre = 0
        self.currentChannel = None
        self.portal = None
        self.onLayoutFinish.append(self.showGenres)
        self.onLayoutFinish.append(self.watchPlayer)
        self.onClose.append(self.unwatchPlayer)

    # -- views ---------------------------------------------------------
    def heading(self):
        """The screen's name in the title line."""
        return "Tarnix-Sonaro" if hasattr(self, "startSonaro") else "Live TV"

    def showGenres(self):
        self.inGeneres, self.inChannels = True, False
        self["title"].setText(self.heading())
        if self.genres:
            self.showList([title for title, _ in self.genres])
            self["list"].moveToIndex(self.currentGenre)
        else:
            self["list"].setList([])
            self.showStatus("Press OK to load the genres.")

    def showChannels(self, channels):
        self.channels = channels
        self.inGeneres, self.inChannels, self.inProgress = False, True, False
        self["title"].setText("%s - %s" % (self.heading(), self.genres[self.currentGenre][0]))
        self.showList([name for name, _ in channels])
        self["list"].moveToIndex(0)

    def showPlayer(self):
        self["player"].setText(audioplayer.line())

    def watchPlayer(self):
        audioplayer.watchers.append(self.showPlayer)
        self.showPlayer()

    def unwatchPlayer(self):
        if self.showPlayer in audioplayer.watchers:
            audioplayer.watchers.remove(self.showPlayer)

    def busy(self, text):
        self.inProgress = True
        self.showStatus(text)

    def failed(self, failure, what):
        if not self.isOpen():
            return
        self.inProgress = False
        log("%s : %s" % (what, failure.getErrorMessage()))
        self.showStatus(failureText(failure))

    def portalClient(self):
        if self.portal is None:
            self.portal = PortalClient(conf.portals[conf.portal.value].portal.value)
        return self.portal

    def request(self, deferred, what, then):
        """Runs `then(result)` when the reply arrives, if still open."""
        deferred.addCallback(lambda result: then(result) if self.isOpen() else None)
        deferred.addErrback(self.failed, what)

    # -- keys ----------------------------------------------------------
    def ok(self):
        if self.inProgress:
            return
        current = self["list"].getCurrent()
        if self.inChannels and current is not None:
            self.playChannel(self.channels[self["list"].getSelectionIndex()])
        elif self.inGeneres and not self.genres:
            self.loadGenres()
        elif self.inGeneres and current is not None:
            self.currentGenre = self["list"].getSelectionIndex()
            self.loadChannels(self.genres[self.currentGenre])

    def exit(self):
        if self.inChannels and not self.inProgress:
            self.showGenres()
        else:
            self.close()

    def resetAudio(self):
        """Stops the channel-audio player and plays the service that was on
        before, when the screen remembers one. The player is asked to end
        (SIGTERM), so that it can still give the decoder its sound back."""
        audioplayer.stopRecordedPlayer()
        audioplayer.stopped()
        lastservice = getattr(self, "lastservice", None)
        if lastservice is not None:
            self.session.nav.playService(lastservice)

    # -- portal --------------------------------------------------------
    def reloadToken(self, callback=None):
        """Gets a new token; then calls the method named `callback`. The
        status line keeps what the caller shows meanwhile."""
        self.inProgress = True
        self.request(self.portalClient().handshake(), "Token request failed",
                     lambda token: getattr(self, callback)() if callback else self.showGenres())

    def loadGenres(self):
        if self.portalClient().token is None:
            self.busy("Getting Token....")
            return self.reloadToken(callback="loadGenres")
        self.busy("Loading genres....")

        def loaded(genres):
            self.genres, self.inProgress = genres, False
            self.showGenres()
        self.request(self.portal.genres(), "Genre request failed", loaded)

    def loadChannels(self, genre):
        self.busy("Loading channels....")
        self.request(self.portalClient().channels(genre[1]), "Channel request failed", self.showChannels)

    def playChannel(self, channel):
        self.currentChannel = channel
        self.busy("Please wait....")
        self.request(self.portalClient().link(channel[1]), "Link request failed", self.playURL)

    def rePlay(self):
        if self.currentChannel is not None:
            self.playChannel(self.currentChannel)
        else:
            self.inProgress = False
            self.showGenres()

    def playURL(self, ffmpeg_cmd):
        """Plays the stream of a channel reply as a TV service."""
        try:
            url = json.loads(ffmpeg_cmd.decode())["js"]["cmd"].replace("ffmpeg ", "")
        except ValueError as e:
            self.inProgress = False
            log("Failed to get url : %s" % e)
            self.showStatus("Failed to get url.")
            return
        self.session.nav.playService(eServiceReference(eServiceReference.idServiceMP3, 0, url))
        self.inProgress = False
        self.showList()

    # -- processes -----------------------------------------------------
    def runCmdAndSaveProcessIdToFile(self, cmd, path, mode):
        """Starts `cmd` through /bin/sh without waiting and writes its
        process id to `path`, opened with `mode`. A player the file still
        records is stopped first: the file is its only record. The
        receiver's player record keeps the container, not this screen: the
        player plays on after the screen closes, and its end is still
        heard."""
        audioplayer.stopRecordedPlayer(path)
        container = eConsoleAppContainer()
        if container.execute(cmd) != 0:
            raise OSError("could not start: %s" % cmd)
        audioplayer.started(self.currentChannel[0] if self.currentChannel else cmd, container)
        audioplayer.writePid(path, mode, container.getPID())


class VexiloConfig(BrowserScreen):
    """The portal list (OK selects the highlighted portal) or, with
    settings=True, the plug-in's settings."""

    def __init__(self, session, settings=False):
        BrowserScreen.__init__(self, session, "Settings" if settings else "Portals")
        self.settings = settings
        self.onLayoutFinish.append(self.refresh)

    def refresh(self):
        if self.settings:
            size = getDesktop(0).size()
            self.showList(["Version: %s" % Ver, "Layout: %dx%d" % (size.width(), size.height())])
        elif len(conf.portals):
            self.showList([("* " if i == conf.portal.value else "  ") + p.portal.value
                           for i, p in enumerate(conf.portals)])
            self["list"].moveToIndex(conf.portal.value)
        else:
            self.showStatus("No portal configured.")

    def ok(self):
        if not self.settings and len(conf.portals):
            conf.portal.value = self["list"].getSelectionIndex()
            self.refresh()
