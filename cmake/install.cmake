# Installing the game as a desktop application: the program, its desktop entry, its icons drawn by
# the game's own icon code, its AppStream metainfo, a man page and the licence of the bundled
# fonts, in the standard places under the prefix; and the Debian package made from that install
# (scripts/package.sh). The save and settings live in the player's data folder, never here.
include(GNUInstallDirs)

# One name for the application everywhere a desktop matches it: the desktop file, the metainfo,
# the icons and the window (QGuiApplication::setDesktopFileName).
set(FERROVANE_APP_ID "org.ferrovane.Ferrovane")
target_compile_definitions(ferrovane PRIVATE FERROVANE_APP_ID="${FERROVANE_APP_ID}")

# The icon files, drawn at build time on Qt's offscreen platform. The drawing tool is not part of
# the game, so its leaks are nobody's concern in a sanitizer build.
find_package(Qt6 REQUIRED COMPONENTS Svg)
add_executable(ferrovane_icon_tool packaging/app_icon_tool.cpp)
target_link_libraries(ferrovane_icon_tool PRIVATE ferrovane_kit Qt6::Svg)
# The sizes desktops use for application icons (the hicolor theme's folders).
set(FERROVANE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_dir "${CMAKE_BINARY_DIR}/icons")
set(icon_files "${icon_dir}/scalable/apps/${FERROVANE_APP_ID}.svg")
foreach(px IN LISTS FERROVANE_ICON_SIZES)
  list(APPEND icon_files "${icon_dir}/${px}x${px}/apps/${FERROVANE_APP_ID}.png")
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
    $<TARGET_FILE:ferrovane_icon_tool> "${icon_dir}" "${FERROVANE_APP_ID}" ${FERROVANE_ICON_SIZES}
  DEPENDS ferrovane_icon_tool
  COMMENT "Drawing the application icon"
  VERBATIM)
add_custom_target(ferrovane_icons ALL DEPENDS ${icon_files})

set(pkg "${CMAKE_SOURCE_DIR}/packaging")
configure_file("${pkg}/desktop.in" "${FERROVANE_APP_ID}.desktop" @ONLY)
configure_file("${pkg}/metainfo.xml.in" "${FERROVANE_APP_ID}.metainfo.xml" @ONLY)
configure_file("${pkg}/ferrovane.6" "ferrovane.6" @ONLY)
configure_file("${pkg}/changelog" "changelog" @ONLY)
# Debian wants the manual and the changelog compressed, without a time stamp in the archive.
find_program(GZIP gzip REQUIRED)
foreach(f ferrovane.6 changelog)
  add_custom_command(OUTPUT "${f}.gz"
    COMMAND "${GZIP}" -9nkf "${f}"
    DEPENDS "${CMAKE_BINARY_DIR}/${f}"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    VERBATIM)
endforeach()
add_custom_target(ferrovane_docs ALL DEPENDS ferrovane.6.gz changelog.gz)

install(TARGETS ferrovane RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${CMAKE_BINARY_DIR}/${FERROVANE_APP_ID}.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_BINARY_DIR}/${FERROVANE_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${icon_dir}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES "${CMAKE_BINARY_DIR}/ferrovane.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${pkg}/copyright" "${CMAKE_BINARY_DIR}/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The Debian package: `cpack -G DEB` in a build made by scripts/package.sh, whose preset puts the
# program in /usr/games as Debian does with games. The version is the
# project's; the libraries it needs are read from the program by dpkg-shlibdeps; the Wayland
# platform plugin is a plugin, which no library lookup finds, so it is named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ferrovane)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Ferrovane developers")
set(CPACK_PACKAGE_CONTACT "The Ferrovane developers <developers@ferrovane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "science-fiction prospecting, crafting and management game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Ferrovane is a single-player game for phones and desktops. You survey
short-lived resource deposits on three planets, sample them or place
harvesters on them, keep the harvesters powered and maintained, craft gear
whose quality follows the resources used, run factories from blueprints,
trade under shifting demand, hunt creatures in real-time fights and fly
short space missions. The game keeps running while it is closed and tells
you what happened when you return.
.
It is laid out for a portrait touch screen and plays as well with a mouse
on X11 or Wayland desktops.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ferrovane.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
