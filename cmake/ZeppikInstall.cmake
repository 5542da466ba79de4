# Installing the program as a desktop program: bin/zeppik, its desktop entry, its icon in the hicolor theme (made
# by the build from the character's portrait), its AppStream metainfo and its documents; and a Debian package of the
# same files through CPack (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

# The version the program reports is the one place it is kept.
file(STRINGS "${CMAKE_SOURCE_DIR}/src/memory/block.h" zeppik_version_line REGEX "kProgramVersion = \"")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" ZEPPIK_VERSION "${zeppik_version_line}")
if(NOT ZEPPIK_VERSION)
  message(FATAL_ERROR "The program's version (kProgramVersion in src/memory/block.h) could not be read")
endif()

set(ZEPPIK_SCREENSHOT_URL "https://quorvane.com/zeppik/screenshots" CACHE STRING
    "Where the pictures of data/screenshots are published, for the AppStream metainfo")

set(ZEPPIK_PACKAGE_CONTACT "Zeppik developers <zeppik@quorvane.com>" CACHE STRING
    "The maintainer named in the Debian package and its changelog")

set(zeppik_data "${CMAKE_SOURCE_DIR}/data")
set(zeppik_made "${CMAKE_BINARY_DIR}/data")

# The desktop entry starts the program where it is installed, which is known only when installing (a prefix given
# to `cmake --install` wins over the configured one). First of all, so that a prefix it cannot name stops the
# install before any file is copied.
install(CODE "
  set(ZEPPIK_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(ZEPPIK_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(ZEPPIK_ENTRY_TEMPLATE \"${zeppik_data}/zeppik.desktop.in\")
  set(ZEPPIK_ENTRY_STAGE \"${zeppik_made}/entry\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/ZeppikDesktopEntry.cmake\")
")

install(TARGETS zeppik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# GNOME Shell's side of the window list on Wayland: the extension that offers every window on the session bus.
install(DIRECTORY "${zeppik_data}/gnome-shell/zeppik-windows@zeppik.quorvane.com"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions)

# The icon, drawn by the figure painter at every size of the theme and as an SVG.
add_executable(zeppik_make_icons ${zeppik_data}/make_icons.cpp)
target_link_libraries(zeppik_make_icons PRIVATE zeppik_ui zeppik_shell zeppik_memory zeppik_platform)
set(zeppik_icon_files "")
foreach(size 16 24 32 48 64 128 256)
  list(APPEND zeppik_icon_files "${zeppik_made}/icons/${size}x${size}/apps/zeppik.png")
endforeach()
list(APPEND zeppik_icon_files "${zeppik_made}/icons/scalable/apps/zeppik.svg")
add_custom_command(OUTPUT ${zeppik_icon_files}
                   COMMAND zeppik_make_icons "${zeppik_made}/icons"
                   DEPENDS zeppik_make_icons
                   COMMENT "Drawing the icon")
add_custom_target(zeppik_icons ALL DEPENDS ${zeppik_icon_files})
install(DIRECTORY "${zeppik_made}/icons/" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

configure_file(${zeppik_data}/zeppik.metainfo.xml.in ${zeppik_made}/zeppik.metainfo.xml @ONLY)
install(FILES ${zeppik_made}/zeppik.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The documents a Debian package carries: the copyright notice and the changelog, compressed as Debian keeps it.
configure_file(${zeppik_data}/changelog.in ${zeppik_made}/changelog @ONLY)
add_custom_command(OUTPUT ${zeppik_made}/changelog.gz
                   COMMAND gzip -9 -n -c ${zeppik_made}/changelog > ${zeppik_made}/changelog.gz
                   DEPENDS ${zeppik_made}/changelog)
add_custom_target(zeppik_changelog ALL DEPENDS ${zeppik_made}/changelog.gz)
install(FILES ${zeppik_data}/copyright ${zeppik_made}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zeppik)

# ---- the Debian package ----
set(CPACK_PACKAGE_NAME zeppik)
set(CPACK_PACKAGE_VENDOR Quorvane)
set(CPACK_PACKAGE_VERSION ${ZEPPIK_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZEPPIK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop companion that keeps your to-dos, notes and reminders")
set(CPACK_PACKAGE_DESCRIPTION
    "Zeppik is a small animated character that lives on your X11 screens. It walks\n"
    "along the bottom of the display, perches on windows, plays and puts on shows,\n"
    "and talks to you in a speech bubble.\n"
    "\n"
    "It is also an organiser: it keeps your to-dos, notes and reminders, told in\n"
    "plain words and understood offline, and an encrypted vault for your passwords.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Gathered with DESTDIR under the package's own prefix, so that the desktop entry written while installing names
# /usr/bin/zeppik and not the folder the package is gathered in.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# Beside the shared libraries: the fallback font, opening files and links, web calls and sound belong to every
# start; speech, the secret store, the file chooser, voice input, the desktop's settings and the mixer to features a
# person may do without.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, xdg-utils, curl, pulseaudio-utils | alsa-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "espeak-ng, libsecret-tools, zenity, pocketsphinx-en-us, alsa-utils, libglib2.0-bin, xdg-user-dirs,"
    " x11-xserver-utils, x11-utils")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_RECOMMENDS "${CPACK_DEBIAN_PACKAGE_RECOMMENDS}")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client, xcompmgr")
set(CPACK_GENERATOR DEB)
include(CPack)

# The install and the package, checked: the installed program under Xvfb (an end-to-end case), and the package
# made from the finished build. Both install from this build folder, which keeps one install manifest: one at a time.
if(ZEPPIK_TESTS)
  add_test(NAME e2e_install
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/install_e2e.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                   ${CMAKE_BINARY_DIR}/tests/e2e/artifacts)
  set_tests_properties(e2e_install PROPERTIES LABELS e2e TIMEOUT 240 SKIP_RETURN_CODE 77
                       RESOURCE_LOCK zeppik_install_manifest)
  add_test(NAME install_package COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/package_check.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install_package PROPERTIES LABELS package TIMEOUT 600 SKIP_RETURN_CODE 77
                       RESOURCE_LOCK zeppik_install_manifest)
  # The command line answers without a display.
  add_test(NAME zeppik_command_line
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/command_line_check.sh $<TARGET_FILE:zeppik>)
endif()
