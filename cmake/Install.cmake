# Where `cmake --install` (and `make install PREFIX=...`) puts the game, and the Debian
# package CPack builds from the same rules. The game finds its assets at
# ../share/junction-keeper beside its own binary, so the tree can be installed under any
# prefix and moved afterwards.
include(GNUInstallDirs)
set(JK_INSTALL_DATA share/junction-keeper)

install(TARGETS junction-keeper RUNTIME DESTINATION bin)
# What the game reads at run time; the icon bitmaps and the desktop entry go where the
# desktop looks for them instead, and the notes for people go with the documentation.
install(DIRECTORY assets/ DESTINATION ${JK_INSTALL_DATA}
        PATTERN "*.md" EXCLUDE
        PATTERN "*.txt" EXCLUDE
        PATTERN "*.desktop" EXCLUDE
        PATTERN "*.ico" EXCLUDE
        PATTERN "game_icon_*.png" EXCLUDE)
install(FILES assets/brand/junction-keeper.desktop DESTINATION share/applications)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES assets/brand/game_icon_${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME junction-keeper.png)
endforeach()
install(FILES assets/brand/game_icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME junction-keeper.svg)
install(FILES assets/PROVENANCE.md assets/fonts/LICENSE-Apache-2.0.txt assets/fonts/debian-copyright.txt
        DESTINATION share/doc/junction-keeper)

# `make package`: a .deb whose dependencies dpkg-shlibdeps reads off the linked libraries.
set(JK_PACKAGE_MAINTAINER "Vestrel <feedback@vestrel.example>" CACHE STRING "Maintainer field of the .deb")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME junction-keeper)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vestrel)
set(CPACK_PACKAGE_CONTACT "${JK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "road-crossing game: tap to stop a car, swipe to send it on")
# The long description; CPack puts the summary above it and indents it as dpkg wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Junction Keeper is a casual one-finger game at a busy crossing. Cars come in from
all four sides; tap a car to stop it and swipe along it to speed it up, so that
no two of them collide. Collect coins, finish missions and buy new car skins.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # junction-keeper_<version>_<arch>.deb
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
