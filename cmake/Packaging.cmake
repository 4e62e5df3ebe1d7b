# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of what `cmake --install` puts in place:
#   cpack -G DEB            (run in the build folder)
# The library dependencies are read off the binary by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${FRETLARK_COMMAND})
set(CPACK_PACKAGE_VENDOR "${FRETLARK_MAKER_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FRETLARK_MAKER_NAME} <maintainers@fretlark.example.org>" CACHE STRING
  "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The extended description; the summary above is its first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A drawn guitar carries a key for every string from the open string to the
12th fret. Moving the pointer over a key plays its note and shows it as a
note letter, as guitar tablature and as a crotchet on a treble stave. The
notes play through the built-in FluidSynth synthesizer or any MIDI port.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked, so dpkg-shlibdeps cannot see them:
# the window system plug-ins of Qt, and its SQLite driver for the kept answers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
# The built-in synthesizer's General MIDI SoundFont, and the fonts the window's
# design names look like.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-ebgaramond")

include(CPack)
