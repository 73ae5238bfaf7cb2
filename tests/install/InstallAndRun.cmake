# Installs the build into a temporary prefix, checks that the desktop finds the entry and the
# icons, and starts the installed game headless through PATH, from an unrelated folder, with
# neither --assets nor --data-dir: it must find its assets beside its binary and keep its
# save in the per-user data folder.
file(REMOVE_RECURSE ${OUT_DIR})
set(prefix ${OUT_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()

foreach(f bin/junction-keeper share/junction-keeper/data/scene_game.json share/junction-keeper/brand/game_icon.svg
          share/junction-keeper/fonts/Roboto-Regular.ttf share/applications/junction-keeper.desktop
          share/icons/hicolor/scalable/apps/junction-keeper.svg share/doc/junction-keeper/PROVENANCE.md)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
foreach(size 16 24 32 48 64 128 256 512)
  set(icon ${prefix}/share/icons/hicolor/${size}x${size}/apps/junction-keeper.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "no ${size} px icon")
  endif()
  # A PNG's width sits at bytes 16-19 of its header; a wrong size would be scaled by the desktop.
  file(READ ${icon} header OFFSET 16 LIMIT 4 HEX)
  math(EXPR width "0x${header}")
  if(NOT width EQUAL size)
    message(FATAL_ERROR "the ${size} px icon is ${width} px wide")
  endif()
endforeach()
foreach(f README.md PROVENANCE.md brand/junction-keeper.desktop brand/game_icon.ico)
  if(EXISTS ${prefix}/share/junction-keeper/${f})
    message(FATAL_ERROR "${f} belongs elsewhere, not among the game's assets")
  endif()
endforeach()

# The entry starts the installed binary by name and shows the installed icon.
file(READ ${prefix}/share/applications/junction-keeper.desktop entry)
foreach(line "Exec=junction-keeper" "Icon=junction-keeper" "Type=Application")
  if(NOT entry MATCHES "(^|\n)${line}\n")
    message(FATAL_ERROR "the desktop entry lacks ${line}:\n${entry}")
  endif()
endforeach()

file(MAKE_DIRECTORY ${OUT_DIR}/elsewhere ${OUT_DIR}/xdg)
set(run ${CMAKE_COMMAND} -E env "PATH=${prefix}/bin:$ENV{PATH}" "XDG_DATA_HOME=${OUT_DIR}/xdg"
        "HOME=${OUT_DIR}/elsewhere" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software)
execute_process(COMMAND ${run} junction-keeper --version WORKING_DIRECTORY ${OUT_DIR}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "junction-keeper ${VERSION}\n")
  message(FATAL_ERROR "--version: exit ${rc}, printed '${out}' ${err}")
endif()

execute_process(COMMAND ${run} junction-keeper --headless --seconds 6 --verbose --dump ${OUT_DIR}/end.json
                WORKING_DIRECTORY ${OUT_DIR}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${rc}:\n${out}\n${err}")
endif()
if(NOT err MATCHES "assets from ${prefix}/share/junction-keeper\n")
  message(FATAL_ERROR "the installed game did not read the installed assets:\n${err}")
endif()
file(READ ${OUT_DIR}/end.json dump)
string(JSON scene GET "${dump}" scene)
string(JSON active GET "${dump}" ui active)
# A new player's first launch: past the logo, the age gate asks for the birth date.
if(NOT scene STREQUAL "Game" OR NOT active STREQUAL "Privacy")
  message(FATAL_ERROR "after 6 s the installed game shows scene ${scene}, screen ${active}")
endif()
file(GLOB_RECURSE saves ${OUT_DIR}/xdg/*/GameData.dat)
if(NOT saves)
  message(FATAL_ERROR "no save in the per-user data folder ${OUT_DIR}/xdg")
endif()
