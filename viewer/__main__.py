# SPDX-License-Identifier: GPL-2.0-or-later
import sys

from viewer.main import main

sys.exit(main())
