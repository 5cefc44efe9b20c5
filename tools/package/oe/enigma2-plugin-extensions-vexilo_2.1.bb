# Example OpenEmbedded recipe of the plug-in's native half, for image builders
# who build it with the image instead of installing the .ipk that
# tools/cross/build.sh makes. Copy it into one of the image's layers and set
# where the sources come from (below).
#
# Releases it fits: the project needs CMake 3.25 or newer
# (cmake_minimum_required in CMakeLists.txt) and the extension Python 3.11 or
# newer. OpenEmbedded-Core has both from 4.2 "mickledore" on, as its release
# notes list: 4.2 (CMake 3.25.2, Python 3.11.2), 4.3 "nanbield" (3.27.7,
# 3.11.5), 5.0 "scarthgap" (3.28.3, 3.12.3) and the releases after it, whose
# CMake is newer still. 4.1 "langdale" (CMake 3.24.0, Python 3.10) and
# 4.0 "kirkstone" (older yet) do not fit.
#
# tests/cross/test_recipe.py keeps it in step with the .ipk builder: the same
# name, version, revision, license, section and summary; the license
# notice's checksum; RDEPENDS and RRECOMMENDS equal to the package's Depends
# and Recommends less the shared libraries, whose packages OpenEmbedded adds
# by itself from the files; FILES holding what the install rules install; a
# source location that parses as shipped.

SUMMARY = "Vexilo plug-in for Enigma2, native half"
DESCRIPTION = "The compiled part of the Vexilo plug-in: the Launcher extension \
(main menu, account information and channel audio screens) for Python 3.11 \
and later, and the aurivox audio player."
# The notice in the top of the source tree names the license; the full text
# is OpenEmbedded-Core's own (meta/files/common-licenses).
LICENSE = "GPL-2.0-or-later"
LIC_FILES_CHKSUM = "file://LICENSE;md5=f86d7b2b11ff622ea0c1852a66087b22"
# OpenEmbedded writes "base" into the package's Section unless told.
SECTION = "extra"
PR = "r0"

# Where the sources come from is the image builder's to say, in local.conf
# or a .bbappend, one of:
#
# - a local tree (OpenEmbedded-Core's externalsrc class):
#       INHERIT += "externalsrc"
#       EXTERNALSRC:pn-enigma2-plugin-extensions-vexilo = "/path/to/vexilo"
# - a git repository at a fixed commit:
#       SRC_URI:pn-enigma2-plugin-extensions-vexilo = "git://HOST/vexilo.git;protocol=https;branch=main;destsuffix=vexilo"
#       SRCREV:pn-enigma2-plugin-extensions-vexilo = "COMMIT"
#
# With neither, the recipe is skipped with that reason and the rest of the
# build parses and builds as before (a git SRC_URI without SRCREV would stop
# the parse of every recipe). A repository's sources unpack into "vexilo" in
# the unpack folder (UNPACKDIR from OpenEmbedded-Core 5.1 on, WORKDIR before);
# externalsrc points S at the local tree itself.
SRC_URI ?= ""
S = "${@d.getVar('UNPACKDIR') or d.getVar('WORKDIR')}/vexilo"

inherit cmake pkgconfig python3-dir

python () {
    if not (d.getVar("SRC_URI") or d.getVar("EXTERNALSRC")):
        raise bb.parse.SkipRecipe("no sources named: set EXTERNALSRC, or SRC_URI and SRCREV (see the recipe)")
}

# GStreamer and GLib for aurivox; the interpreter's headers for Launcher.so,
# which takes the interpreter's functions from the process that loads it and
# links nothing of it.
DEPENDS = "gstreamer1.0 glib-2.0 python3"

# The target's Python headers: without them the build would ask the build
# machine's interpreter for its own. Nothing of the tests is built or run: a
# cross build registers none of the receiver stages (tests/CMakeLists.txt),
# an image build runs no CTest, only the two deliverables are compiled, and
# installing (cmake.bbclass's do_install: the project's install rules with
# DESTDIR=${D}) builds nothing else, so the test-only targets are left out.
EXTRA_OECMAKE = "-DVEXILO_PYTHON_INCLUDE=${STAGING_INCDIR}/${PYTHON_DIR} -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON"
OECMAKE_TARGET_COMPILE = "Launcher aurivox"

# The plug-in folder is Enigma2's, under lib/ whatever the platform's library
# folder.
FILES:${PN} = "${bindir}/aurivox ${prefix}/lib/enigma2/python/Plugins/Extensions/Vexilo"

# The interpreter (from 3.11 on, the stable ABI the extension is built on),
# Twisted for the plug-in's web requests, and the GStreamer plug-ins every
# stream needs.
RDEPENDS:${PN} = "\
    python3-core (>= 3.11) \
    python3-twisted-web \
    gstreamer1.0 \
    gstreamer1.0-plugins-base-alsa \
    gstreamer1.0-plugins-base-audioconvert \
    gstreamer1.0-plugins-base-audioresample \
    gstreamer1.0-plugins-base-playback \
    gstreamer1.0-plugins-base-typefindfunctions \
    gstreamer1.0-plugins-base-volume \
    gstreamer1.0-plugins-good-equalizer \
    gstreamer1.0-plugins-good-soup \
"
# The plug-ins only some kinds of stream need (tools/package/stream-plugins.txt).
RRECOMMENDS:${PN} = "\
    gstreamer1.0-plugins-base-ogg \
    gstreamer1.0-plugins-base-vorbis \
    gstreamer1.0-plugins-good-audioparsers \
    gstreamer1.0-plugins-good-icydemux \
    gstreamer1.0-plugins-good-id3demux \
    gstreamer1.0-plugins-good-mpg123 \
    gstreamer1.0-plugins-good-wavparse \
"
