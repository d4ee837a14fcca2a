# Installing the game: the programs, the baked data, the documents, the desktop entry, icons and
# AppStream metainfo, the man pages; and the Debian package made from the same install (CPack).

set(ZENTRIGON_MAINTAINER "ZENTRIGON maintainers <maintainers@users.noreply.c-seed-11953e41.example>")
set(ZENTRIGON_LICENSE "LicenseRef-proprietary")
set(ZENTRIGON_RELEASE_DATE "2027-01-01")
set(ZENTRIGON_RELEASE_DATE_RFC2822 "Fri, 01 Jan 2027 00:00:00 +0000")
set(ZENTRIGON_GAME_PATH "${CMAKE_INSTALL_PREFIX}/${ZENTRIGON_INSTALL_GAMESDIR}/zentrigon")
set(ZENTRIGON_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/zentrigon")
set(gen ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${gen})

install(TARGETS zentrigon zentrigon-run RUNTIME DESTINATION ${ZENTRIGON_INSTALL_GAMESDIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${ZENTRIGON_DOCDIR})

# Debian's compressed files carry no name or time stamp, so the same sources give the same package.
function(zentrigon_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9n -c '${source}' > '${output}'"
    DEPENDS ${source} VERBATIM)
endfunction()

# The Debian changelog and copyright file.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${gen}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${gen}/copyright @ONLY)
zentrigon_gzip(${gen}/changelog ${gen}/changelog.gz)
install(FILES ${gen}/changelog.gz ${gen}/copyright DESTINATION ${ZENTRIGON_DOCDIR})
set(packaging_outputs ${gen}/changelog.gz)

# The man pages, written once in scdoc's plain text (scripts/install-deps.sh installs scdoc).
find_program(SCDOC scdoc)
if(NOT SCDOC)
  message(WARNING "scdoc is missing: the man pages are not built (apt-get install scdoc)")
endif()
foreach(page zentrigon zentrigon-run)
  if(NOT SCDOC)
    break()
  endif()
  set(source ${CMAKE_CURRENT_LIST_DIR}/man/${page}.6.scd)
  add_custom_command(OUTPUT ${gen}/${page}.6
    COMMAND sh -c "'${SCDOC}' < '${source}' > '${gen}/${page}.6'"
    DEPENDS ${source} VERBATIM)
  zentrigon_gzip(${gen}/${page}.6 ${gen}/${page}.6.gz)
  install(FILES ${gen}/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  list(APPEND packaging_outputs ${gen}/${page}.6.gz)
endforeach()

# The desktop entry and the metainfo, named by the one application id.
configure_file(${CMAKE_CURRENT_LIST_DIR}/zentrigon.desktop.in ${gen}/${ZENTRIGON_APP_ID}.desktop @ONLY)
install(FILES ${gen}/${ZENTRIGON_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The metainfo's screenshots are the runner's own pictures of the game, installed with it. Software
# centres fetch them from the web: they are published under this address with the same names.
set(ZENTRIGON_SCREENSHOT_URL "https://zentrigon.example/screenshots/${PROJECT_VERSION}" CACHE STRING
    "Where the screenshots of the metainfo are published")
set(ZENTRIGON_SCREENSHOT_DIR "${ZENTRIGON_DOCDIR}/screenshots")
set(screenshot_shots
  "title|The title and its main menu|--flow --input idle --no-draw --frames 2500 --screenshot 2500:"
  "stage2|The second stage with a partner docked|--stage 2 --partner 1 --input auto --invulnerable --no-draw --frames 1200 --screenshot 1200:"
  "boss|The first stage's boss|--input auto --invulnerable --no-draw --frames 8600 --screenshot 8600:")
set(ZENTRIGON_SCREENSHOTS_XML "")
set(screenshot_files "")
set(kind "default")
foreach(shot ${screenshot_shots})
  string(REPLACE "|" ";" parts "${shot}")
  list(GET parts 0 name)
  list(GET parts 1 caption)
  list(GET parts 2 args)
  separate_arguments(args UNIX_COMMAND "${args}${gen}/screenshots/${name}.png")
  add_custom_command(OUTPUT ${gen}/screenshots/${name}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/screenshots
    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy $<TARGET_FILE:zentrigon-run> ${args} > /dev/null
    DEPENDS zentrigon-run
    COMMENT "The runner takes the ${name} screenshot")
  list(APPEND screenshot_files ${gen}/screenshots/${name}.png)
  string(APPEND ZENTRIGON_SCREENSHOTS_XML
    "    <screenshot type=\"${kind}\">\n"
    "      <caption>${caption}</caption>\n"
    "      <image type=\"source\" width=\"640\" height=\"480\">${ZENTRIGON_SCREENSHOT_URL}/${name}.png</image>\n"
    "    </screenshot>\n")
  set(kind "extra")
endforeach()
string(REGEX REPLACE "\n$" "" ZENTRIGON_SCREENSHOTS_XML "${ZENTRIGON_SCREENSHOTS_XML}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/zentrigon.metainfo.xml.in ${gen}/${ZENTRIGON_APP_ID}.metainfo.xml @ONLY)
install(FILES ${gen}/${ZENTRIGON_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${screenshot_files} DESTINATION ${ZENTRIGON_SCREENSHOT_DIR})
list(APPEND packaging_outputs ${screenshot_files})

# The baked data and the icons the baker paints from the ship's own art.
if(ZENTRIGON_BAKE)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${ZENTRIGON_INSTALL_DATADIR} PATTERN ".baked" EXCLUDE)
  set(ICON_STAMP ${CMAKE_BINARY_DIR}/icons/.baked)
  add_custom_command(OUTPUT ${ICON_STAMP}
    COMMAND zentrigon-bake --icons ${CMAKE_BINARY_DIR}/icons ${ZENTRIGON_APP_ID}
    COMMAND ${CMAKE_COMMAND} -E touch ${ICON_STAMP}
    DEPENDS zentrigon-bake
    COMMENT "Painting the desktop icons")
  list(APPEND packaging_outputs ${ICON_STAMP})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons PATTERN ".baked" EXCLUDE)
endif()

# The score board, when it is built: its own component and Debian package (zentrigon-board), beside
# the runner it verifies with and the data it gives it, which the game's package holds.
set(ZENTRIGON_BOARD_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/zentrigon-board")
if(TARGET zentrigon-board)
  install(TARGETS zentrigon-board RUNTIME DESTINATION ${ZENTRIGON_INSTALL_GAMESDIR} COMPONENT board)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog-board.in ${gen}/board/changelog @ONLY)
  zentrigon_gzip(${gen}/board/changelog ${gen}/board/changelog.gz)
  install(FILES ${gen}/board/changelog.gz ${gen}/copyright DESTINATION ${ZENTRIGON_BOARD_DOCDIR} COMPONENT board)
  list(APPEND packaging_outputs ${gen}/board/changelog.gz)
  if(SCDOC)
    set(source ${CMAKE_CURRENT_LIST_DIR}/man/zentrigon-board.6.scd)
    add_custom_command(OUTPUT ${gen}/zentrigon-board.6
      COMMAND sh -c "'${SCDOC}' < '${source}' > '${gen}/zentrigon-board.6'"
      DEPENDS ${source} VERBATIM)
    zentrigon_gzip(${gen}/zentrigon-board.6 ${gen}/zentrigon-board.6.gz)
    install(FILES ${gen}/zentrigon-board.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT board)
    list(APPEND packaging_outputs ${gen}/zentrigon-board.6.gz)
  endif()
  # The system service (not started by the package: systemctl enable --now zentrigon-board).
  set(ZENTRIGON_BOARD_PATH "${CMAKE_INSTALL_PREFIX}/${ZENTRIGON_INSTALL_GAMESDIR}/zentrigon-board")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/zentrigon-board.service.in ${gen}/board/zentrigon-board.service @ONLY)
  install(FILES ${gen}/board/zentrigon-board.service DESTINATION lib/systemd/system COMPONENT board)
endif()
add_custom_target(packaging_files ALL DEPENDS ${packaging_outputs})

# The Debian package: ./scripts/package.sh configures for /usr and runs cpack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentrigon)
set(CPACK_PACKAGE_VENDOR "The ZENTRIGON developers")
set(CPACK_PACKAGE_CONTACT "${ZENTRIGON_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZENTRIGON_MAINTAINER}")
# Each package's synopsis is the first line of its description, the extended description below it.
# Only CPack's own default summary keeps CPack from putting one synopsis atop every package.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_DEBIAN_UNSPECIFIED_DESCRIPTION "horizontally scrolling shoot-'em-up with partner units
ZENTRIGON is a shoot-'em-up for one player: six stages, four difficulties,
four partner units that dock with the ship and change its special attack,
and bosses whose parts can be shot away one by one. It keeps best scores,
the ten best plays of each difficulty and exact replays of the best ones.
.
The package also holds zentrigon-run, which plays the game headless and
verifies a replay against its sum.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL and SDL_mixer are loaded when first needed, not linked, so the scan above misses them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.24)")
if(ZENTRIGON_MIXER)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsdl2-mixer-2.0-0")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
# One package a component: the game (everything without a component) and, when built, the board.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME zentrigon)
set(CPACK_COMPONENTS_ALL Unspecified)
if(TARGET zentrigon-board)
  list(APPEND CPACK_COMPONENTS_ALL board)
  set(CPACK_DEBIAN_BOARD_PACKAGE_NAME zentrigon-board)
  set(CPACK_DEBIAN_BOARD_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_BOARD_PACKAGE_DEPENDS "zentrigon (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_BOARD_DESCRIPTION "verified online score board for ZENTRIGON
zentrigon-board is a small HTTP service holding a table of ZENTRIGON plays
in which every uploaded play was re-played by the game's own verifier,
zentrigon-run, before it counts: the score, stage and partner shown are the
verifier's. Each verification runs fenced in a child process with time and
memory limits. Runs are stored in SQLite or in a PostgreSQL server that
several boards share; the board can serve the browser build of the game,
which then uploads to it.")
endif()
include(CPack)
