# The Debian package (script/package): everything the install puts in place,
# under /usr, packed by CPack, with the dependencies that dpkg-shlibdeps finds
# in the program.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mind-nudge)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Mind-Nudge developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# mind-nudge_VERSION_ARCH.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Mind-Nudge developers <maintainers@users.noreply.c-seed-b0d1b4f3.example>"
    CACHE STRING "The Debian package's maintainer")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game that tests your psi ability")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A native port of a small DOS-era graphics game. A line moves up or down
one pixel at a time at random, and you try to will it to the top or the
bottom. The game keeps a record of your games and shows how they stand
against chance (mind-nudge --stats).
.
It plays in a window that scales to any size and in full screen, as
exactly as the original did, with the PC's fonts.
.
mind-nudge-server, with its systemd unit, runs the shared experiment: it
draws each game's walk and logs it before the player sees it, serves the
game's page, and pools every player's games (mind-nudge --experiment=URL).")

# The program moves to /usr/games, without the compiler's notes.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/debian_layout.cmake)
set(CPACK_MIND_NUDGE_STRIP ${CMAKE_STRIP})

include(CPack)
