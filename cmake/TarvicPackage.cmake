# `cpack -G DEB` in the build folder: one Debian package "tarvic" with the programs, the
# generated data (ephemeris files, atlas, shipped settings, empty database; made by the "data"
# install step while packaging, so the machine that installs the package needs neither the
# generators nor node) and the desktop integration of the "system" component.
set(CPACK_PACKAGE_NAME tarvic)
set(CPACK_PACKAGE_VENDOR Vireon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vireon - Astrologie-Arbeitsplatz / astrology workstation")
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/tarvic)
# Without the debugging information of a RelWithDebInfo build.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "tarvic_${PROJECT_VERSION}_amd64")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL programs data system)
set(CPACK_DEBIAN_PACKAGE_NAME tarvic)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vireon-Entwicklung <entwicklung@vireon.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vireon.invalid")
# The long description below the summary; CPack indents it and marks the empty lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vireon berechnet Radix-, Transit-, Revolutions- und Vergleichshoroskope,
zeichnet und druckt sie und verwaltet die Geburtsdaten in einer Datenbank;
mit Weltatlas und historischen Zonenzeiten. Die Oberfläche ist deutsch.

Vireon computes natal, transit, return and comparison charts, draws and
prints them and keeps the birth data in a database; with a world atlas
and historical time zones. The interface is in German.

Programs: tarvic (desktop), tarvic-cli (command line).")
# The libraries the programs link (Qt 6, SQLite, ...) found by dpkg-shlibdeps; the plug-ins
# Qt loads at run time (SVG icons, printing to PDF) are not linked and are named here, and so
# are the fonts of the chart glyphs (Transpluto, Pluto's other forms: Noto Sans Symbols2).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins, fonts-dejavu-core, fonts-noto-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
