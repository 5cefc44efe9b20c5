# SPDX-License-Identifier: GPL-2.0-or-later
"""Video on demand."""
from Plugins.Extensions.Vexilo.browser import BrowserScreen
from Plugins.Extensions.Vexilo.commons.commons import isHD


class VexiloVod(BrowserScreen):
    def __init__(self, session):
        BrowserScreen.__init__(self, session, "VODS" if isHD() else "Video Ondemand")
        self.onLayoutFinish.append(self.showEmpty)

    def showEmpty(self):
        self.showStatus("No videos available.")
