# SPDX-License-Identifier: GPL-2.0-or-later
"""The three screens written in plain Python for the benchmark: the same
host calls in the same order as the extension makes them, module-level
names looked up when a method runs, and every widget reached afresh by its
item name for every operation."""
from Screens.Screen import Screen
from Components.ActionMap import ActionMap
from Components.Label import Label
from enigma import eSize, ePoint, eConsoleAppContainer
from skin import parseColor
from Tools.Directories import fileExists
from Plugins.Extensions.Vexilo.commons.commons import isHD, Ver, conf, log, readFromFile
from Plugins.Extensions.Vexilo.Tarnix import Vexilo, VexiloConfig
from Plugins.Extensions.Vexilo.TarnixVodPlayer import VexiloVod
from Plugins.Extensions.Vexilo.TarnixSeriesPlayer import VexiloSeries
from Components.config import config
try:
    from Plugins.Extensions.Sonaro.plugin import SonaroScreen
    SONARO = True
except ImportError:
    SONARO = False
try:
    from enigma import eAlsaOutput
    HAVE_EALSA = True
except ImportError:
    HAVE_EALSA = False
from twisted.web.client import getPage
from twisted.internet.protocol import Factory
from sys import version_info
import re, json, os

PY3 = version_info[0] == 3
Factory.noisy = False
HEADERS = {
    b"User-Agent": b"Mozilla/5.0 (QtEmbedded; U; Linux; C) AppleWebKit/533.3 (KHTML, like Gecko) MAG200 stbapp ver: 2 rev: 250 Safari/533.3",
    b"Accept": b"*/*",
    b"X-User-Agent": b"Model: MAG250; Link: WiFi",
    b"Connection": b"keep-Alive",
}

HEADER_HD = "\n".join([
    '<screen name="Vexilo MainMenu" position="center,center" size="1280,720" flags="wfNoBorder" backgroundColor="#44000000">',
    24 * " " + '<widget backgroundColor="#44000000" font="KelvraFont;35" foregroundColor="#20DCE1E3" halign="right" position="1015,26" render="Label" size="213,64" source="global.CurrentTime" transparent="1" valign="center" zPosition="2">',
    28 * " " + '<convert type="ClockToText">Default</convert>',
    24 * " " + '</widget>',
    24 * " " + '<eLabel zPosition="100" position="3,-5" size="164,100" text="&#xf06a;" foregroundColor="#20DCE1E3" font="Icons;65" halign="center" valign="center" transparent="1" backgroundColor="#272727" />',
    24 * " " + '<eLabel text="Vexilo" font="KelvraFont;35" position="136,26" size="400,80" backgroundColor="#272727" zPosition="-1" transparent="1" />',
    24 * " " + '<eLabel text="V{}" font="KelvraFont;20" position="1150,650" size="400,80" valign="center" backgroundColor="#272727" zPosition="-1" transparent="1" />',
    20 * " "])
HEADER_FHD = "\n".join([
    '<screen name="Vexilo MainMenu" position="center,center" size="1920,1080" flags="wfNoBorder" backgroundColor="#44000000">',
    24 * " " + '<widget backgroundColor="#44000000" font="KelvraFont;45" foregroundColor="#20DCE1E3" halign="right" position="1680,33" render="Label" size="213,64" source="global.CurrentTime" transparent="1" valign="center" zPosition="2">',
    28 * " " + '<convert type="ClockToText">Default</convert>',
    24 * " " + '</widget>',
    24 * " " + '<eLabel zPosition="100" position="8,25" size="164,100" text="&#xf06a;" foregroundColor="#20DCE1E3" font="Icons;85" halign="center" valign="center" transparent="1" backgroundColor="#272727" />',
    24 * " " + '<eLabel text="Vexilo" font="KelvraFont;45" position="156,45" size="400,80" backgroundColor="#272727" zPosition="-1" transparent="1" />',
    24 * " " + '<eLabel text="V{}" font="KelvraFont;30" position="1750,1000" size="400,80" valign="center" backgroundColor="#272727" zPosition="-1" transparent="1" />',
    20 * " "])
BOX = '<widget backgroundColor="#20000000" name="entry_{}" position="{},{}" size="{}" />'
TITLE_HD = '<widget foregroundColor="#20DCE1E3" backgroundColor="#20000000" text="{}" name="label_{}" position="{},{}" size="350,84" zPosition="3" font="KelvraFont;28" halign="center" valign="center" transparent="1" />'
TITLE_FHD = '<widget foregroundColor="#20DCE1E3" backgroundColor="#20000000" text="{}" name="label_{}" position="{},{}" size="370,84" zPosition="3" font="KelvraFont;38" halign="center" valign="center" transparent="1" />'
GLYPH_HD = '<widget foregroundColor="#20DCE1E3" backgroundColor="#20000000" text="{}" name="icon_{}" position="{},{}" size="180,100" zPosition="3" transparent="1" font="Icons;70" halign="center" valign="center" />'
GLYPH_FHD = '<widget foregroundColor="#20DCE1E3" backgroundColor="#20000000" text="{}" name="icon_{}" position="{},{}" size="180,100" zPosition="3" transparent="1" font="Icons;120" halign="center" valign="center" />'
LIGHT, DARK = "#20DCE1E3", "#20000000"
TOKEN = ("/", "p", "o", "r", "t", "a", "l", ".", "p", "h", "p", "?", "t", "y", "p", "e", "=", "s", "t", "b", "&",
         "a", "c", "t", "i", "o", "n", "=", "h", "a", "n", "d", "s", "h", "a", "k", "e", "&", "t", "o", "k", "e",
         "n", "=", "&", "m", "a", "c", "=")
PROFILE = ("/", "p", "o", "r", "t", "a", "l", ".", "p", "h", "p", "?", "t", "y", "p", "e", "=", "s", "t", "b", "&",
           "a", "c", "t", "i", "o", "n", "=", "g", "e", "t", "_", "p", "r", "o", "f", "i", "l", "e")
ACCOUNT = ("/", "p", "o", "r", "t", "a", "l", ".", "p", "h", "p", "?", "t", "y", "p", "e", "=", "a", "c", "c", "o",
           "u", "n", "t", "_", "i", "n", "f", "o", "&", "a", "c", "t", "i", "o", "n", "=", "g", "e", "t", "_", "m",
           "a", "i", "n", "_", "i", "n", "f", "o", "&", "m", "a", "c", "=")


class VexiloLauncher(Screen):
    def __init__(self, session):
        self.session = session
        Screen.__init__(self, session)
        self.pos = []
        self.skin = self.buildSkin()
        self.current = 0
        self["actions"] = ActionMap(["TarnixAction"], {
            "cancel": self.exit, "right": self.keyRight, "left": self.keyLeft,
            "up": self.keyUp, "down": self.keyDown, "ok": self.ok}, -1)
        self.onFirstExecBegin.append(self.checkTmp)
        self.onClose.append(self.__delTmp)
        self.onLayoutFinish.append(self.activeBox)

    def buildSkin(self):
        self.list = []
        hd = isHD()
        self.list.append(("Live TV", "&#xe30c;", Vexilo))
        self.list.append(("VODS" if hd else "Video Ondemand", "&#xe63a;", VexiloVod))
        self.list.append(("TV Shows", "&#xe066;", VexiloSeries))
        self.list.append(("Account Info", "&#xe853;", AccountInfo))
        self.list.append(("Portals", "&#xe896;", VexiloConfig))
        if SONARO:
            self.list.append(("Tarnix-Sonaro", "&#xe03e;", VexiloSonaro))
        self.list.append(("Settings", "&#xe8b8;", VexiloConfig))
        if hd:
            posxstart, posxplus, posyplus, iconsize, header = 85, 370, 160, "350,150", HEADER_HD
            posystart = 150 if SONARO else 200
        else:
            posxstart, posxplus, posyplus, iconsize, header = 120, 570, 270, "550,250", HEADER_FHD
            posystart = 205 if SONARO else 250
        posx, posy = posxstart, posystart
        skincontent = ""
        header = header.format(Ver)
        for n, entry in enumerate(self.list, 1):
            if isHD():
                skincontent += (BOX.format(n, posx, posy, iconsize)
                                + TITLE_HD.format(entry[0], n, posx + 55, posy + 35)
                                + GLYPH_HD.format(entry[1], n, posx - 25, posy + 25))
            else:
                skincontent += (BOX.format(n, posx, posy, iconsize)
                                + TITLE_FHD.format(entry[0], n, posx + 180, posy + 85)
                                + GLYPH_FHD.format(entry[1], n, posx + 15, posy + 75))
            self["entry_%d" % n] = Label()
            self["label_%d" % n] = Label()
            self["icon_%d" % n] = Label()
            self.pos.append((posx, posy))
            posx += posxplus
            if n == 3 or n == 6:
                posx = posxstart
                posy += posyplus
        return header + skincontent + "</screen>"

    def activeBox(self):
        for n, entry in enumerate(self.list, 1):
            if n == self.current + 1:
                x, y = self.pos[self.current]
                if isHD():
                    self["entry_%d" % n].instance.move(ePoint(x - 10, y - 10))
                    self["label_%d" % n].instance.move(ePoint(x + 55, y + 35))
                    self["entry_%d" % n].instance.resize(eSize(370, 170))
                else:
                    self["entry_%d" % n].instance.move(ePoint(x - 10, y - 10))
                    self["label_%d" % n].instance.move(ePoint(x + 180, y + 85))
                    self["entry_%d" % n].instance.resize(eSize(570, 270))
                self["entry_%d" % n].instance.setBackgroundColor(parseColor(LIGHT))
                self["entry_%d" % n].instance.invalidate()
                self["label_%d" % n].instance.setBackgroundColor(parseColor(LIGHT))
                self["label_%d" % n].instance.setForegroundColor(parseColor(DARK))
                self["icon_%d" % n].instance.setForegroundColor(parseColor(DARK))
                self["icon_%d" % n].instance.setBackgroundColor(parseColor(LIGHT))
            else:
                x, y = self.pos[n - 1]
                if isHD():
                    self["entry_%d" % n].instance.resize(eSize(350, 150))
                    self["entry_%d" % n].instance.move(ePoint(x, y))
                    self["label_%d" % n].instance.move(ePoint(x + 55, y + 35))
                else:
                    self["entry_%d" % n].instance.resize(eSize(550, 250))
                    self["entry_%d" % n].instance.move(ePoint(x, y))
                    self["label_%d" % n].instance.move(ePoint(x + 180, y + 85))
                self["entry_%d" % n].instance.setBackgroundColor(parseColor(DARK))
                self["entry_%d" % n].instance.invalidate()
                self["label_%d" % n].instance.setBackgroundColor(parseColor(DARK))
                self["label_%d" % n].instance.setForegroundColor(parseColor(LIGHT))
                self["icon_%d" % n].instance.setBackgroundColor(parseColor(DARK))
                self["icon_%d" % n].instance.setForegroundColor(parseColor(LIGHT))

    def checkTmp(self):
        if not fileExists("/tmp/.Vexilo"):
            try:
                os.makedirs("/tmp/.Vexilo")
            except Exception:
                pass

    def __delTmp(self):
        if fileExists("/tmp/.Vexilo"):
            import shutil
            try:
                shutil.rmtree("/tmp/.Vexilo", ignore_errors=True)
            except Exception:
                pass

    def ok(self):
        entry = self.list[self.current]
        if entry[0] == "Settings":
            self.session.open(entry[2], settings=True)
        else:
            self.session.open(entry[2])

    def keyRight(self):
        self.move(1, "forward")

    def keyLeft(self):
        self.move(1, "backwards")

    def keyDown(self):
        self.move(3, "forward")

    def keyUp(self):
        self.move(3, "backwards")

    def move(self, step, direction):
        if direction == "backwards":
            self.current -= step
        else:
            self.current += step
        if self.current > len(self.list) - 1:
            self.current = 0
        if self.current < 0:
            self.current = len(self.list) - 1
        self.activeBox()

    def exit(self):
        self.close()


class AccountInfo(Screen):
    def __init__(self, session):
        Screen.__init__(self, session)
        self.skin = readFromFile("assets/skin/{}".format("/HD/TarnixInfo.xml" if isHD() else "/FHD/TarnixInfoFHD.xml"))
        self.host = conf.portals[conf.portal.value].portal.value.rsplit("/c", 1)[0]
        try:
            self.mac = conf.portals[conf.portal.value].portal.value.rsplit("mac=", 1)[-1]
        except Exception:
            self.mac = None
        self["sub_info"] = Label()
        self["sub_info_icon"] = Label()
        self["mac"] = Label()
        self["mac_icon"] = Label()
        self["message"] = Label()
        self["actions"] = ActionMap(["TarnixAction"], {"cancel": self.exit}, -1)
        self.headers = HEADERS
        self.onLayoutFinish.append(self.getToken)

    def callApi(self, url, callback, message="Please wait...."):
        self["sub_info_icon"].hide()
        self["mac_icon"].hide()
        self["message"].show()
        self["message"].setText(message)
        url = url.encode("utf-8")
        getPage(url, headers=self.headers).addCallback(callback).addErrback(self.errorCall)

    def errorCall(self, error=None):
        if not error or "message" not in self:
            return
        if error.getErrorMessage() == "Connection was closed cleanly.":
            self["message"].setText("Connection Failed.")
        elif "DNS lookup failed" in error.getErrorMessage():
            self["message"].setText("DNS lookup failed")
        else:
            self["message"].setText("Unhandled exception")
            log(error.getErrorMessage())

    def getToken(self):
        mac = self.mac
        if mac is None or not re.match("(?:[0-9a-fA-F]:?){12}", mac):
            self["message"].setText("Invalid MAC Address")
            return
        host = self.host
        if not host.startswith("http") or host == "http://":
            self["message"].setText("Host is invalid")
            return
        headers = self.headers
        headers.pop(b"Authorization", None)
        cookie = "mac=" + mac + "; stb_lang=en;"
        headers[b"Cookie"] = cookie.encode("utf-8") if PY3 else cookie
        self.callApi(host + "".join(TOKEN) + mac, self.parseToken, message="Getting Token....")

    def parseToken(self, data):
        if "message" not in self:
            return
        if PY3:
            data = data.decode("utf-8")
        try:
            token = json.loads(data)["js"]["token"]
            self.headers[b"Authorization"] = "Bearer {}".format(token)
            self.callApi(self.host + "".join(PROFILE), self.emptyCall, message="Account info in progress...")
        except Exception:
            self["message"].show()
            self["message"].setText("Login Failed.")

    def emptyCall(self, data):
        if "message" not in self:
            return
        if PY3:
            data = data.decode("utf-8")
        try:
            json.loads(data)
            self.callApi(self.host + "".join(ACCOUNT) + self.mac, self.checkIFvalide)
        except Exception:
            self["message"].show()
            self["message"].setText("Login Failed.")

    def checkIFvalide(self, data):
        if "message" not in self:
            return
        if PY3:
            data = data.decode("utf-8")
        try:
            date_end = json.loads(data)["js"]["phone"]
            self["sub_info"].setText("Expire on : {}".format(date_end))
            self["mac"].setText("MAC : {}".format(self.mac))
            self["mac_icon"].show()
            self["mac"].show()
            self["sub_info"].show()
            self["sub_info_icon"].show()
            self["message"].hide()
        except Exception:
            self["message"].show()
            self["message"].setText("Login Failed.")

    def exit(self):
        self.close()


def quoted(value):
    """str(value) between single quotes for the shell."""
    return "'" + str(value).replace("'", "'\"'\"'") + "'"


if SONARO:
    class VexiloSonaro(Vexilo, SonaroScreen):
        def __init__(self, session):
            Vexilo.__init__(self, session)
            self["actions"] = ActionMap(["TarnixAction"], {
                "cancel": self.exit, "ok": self.ok, "up": self.keyUp, "down": self.keyDown,
                "right": self.keyRight, "left": self.keyLeft, "green": self.resetAudio}, -1)
            self.alsa = None
            if HAVE_EALSA:
                self.alsa = eAlsaOutput.getInstance()
            self.container = eConsoleAppContainer()
            self.Audiocontainer = eConsoleAppContainer()
            self.lastservice = self.session.nav.getCurrentlyPlayingServiceReference()

        def playURL(self, ffmpeg_cmd):
            if PY3:
                ffmpeg_cmd = ffmpeg_cmd.decode()
            try:
                ffmpeg_cmd = json.loads(ffmpeg_cmd)
                channel_url = ffmpeg_cmd["js"]["cmd"].replace("ffmpeg ", "")
                self.startSonaro(channel_url)
            except ValueError as e:
                self.inGeneres = False
                self.inProgress = False
                self["list"].hide()
                self["status"].show()
                self["status"].setText("Failed to get url, reload Geners....")
                log("Failed to get url : " + str(e))
                self.reloadToken(callback="rePlay")

        def startSonaro(self, url):
            if not url.startswith("http"):
                return
            settings = config.plugins.Sonaro
            cmd = "aurivox {} {} {}".format(quoted(url), quoted(settings.sync.value), quoted(settings.volLevel.value))
            self.runCmdAndSaveProcessIdToFile(cmd, "/tmp/.sonaro.pid", "w")
            self["status"].hide()
            self["list"].show()
            self.inProgress = False
            self.inChannels = True
