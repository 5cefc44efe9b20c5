# SPDX-License-Identifier: GPL-2.0-or-later
"""TV shows."""
from Plugins.Extensions.Vexilo.browser import BrowserScreen


class VexiloSeries(BrowserScreen):
    def __init__(self, session):
        BrowserScreen.__init__(self, session, "TV Shows")
        self.onLayoutFinish.append(self.showEmpty)

    def showEmpty(self):
        self.showStatus("No shows available.")
