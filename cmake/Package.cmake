# The installed layout and the Debian package (./dev package runs cpack -G DEB):
#   /usr/lib/gloamrun/       the program folder: program, engine library, plug-ins,
#                            content (fonts linked to the system's DejaVu fonts)
#   /usr/games/gloamrun      link to the program, which finds its folder itself
#   desktop entry, icons at 48, 128 and 256 pixels, AppStream metadata.
set(GLOAMRUN_RELEASE_DATE 2026-12-16)
set(GLOAMRUN_CHANGELOG_DATE "Wed, 16 Dec 2026 12:00:00 +0000")
set(app_id com.brellik.Gloamrun)
set(package_out ${CMAKE_BINARY_DIR}/packaging)
set(program_dir lib/gloamrun)

set(installed_targets gloamrun vantor)
foreach(plugin GfxCore SfxCore TuneCore CtlCore)
  if(TARGET ${plugin})
    list(APPEND installed_targets ${plugin})
  endif()
endforeach()
install(TARGETS ${installed_targets} RUNTIME DESTINATION ${program_dir} LIBRARY DESTINATION ${program_dir})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${program_dir}
  PATTERN "*.txt" EXCLUDE)
if(text_database)
  install(FILES ${text_database} DESTINATION ${program_dir}/data)
endif()
# The log viewer and the settings sender, which the README and the manual page tell
# players about, go into the program folder under names no other package uses.
set(installed_tools)
foreach(tool setvar tracesink)
  if(TARGET ${tool})
    set_target_properties(${tool} PROPERTIES INSTALL_RPATH "\$ORIGIN")
    install(TARGETS ${tool} RUNTIME DESTINATION ${program_dir})
    list(APPEND installed_tools ${tool})
  endif()
endforeach()
set(tool_links "")
foreach(tool ${installed_tools})
  string(APPEND tool_links "file(RENAME \"\${root}/${tool}\" \"\${root}/gloamrun-${tool}\")\n")
  string(APPEND tool_links "file(CREATE_LINK ../${program_dir}/gloamrun-${tool} \"\${games}/gloamrun-${tool}\" SYMBOLIC)\n")
  string(APPEND tool_links "file(CREATE_LINK gloamrun.6.gz \"\${man}/gloamrun-${tool}.6.gz\" SYMBOLIC)\n")
endforeach()
# Links instead of copies: the fonts come with the fonts-dejavu-core dependency.
set(font_links "")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf
             DejaVuSerif.ttf DejaVuSerif-Bold.ttf)
  file(RELATIVE_PATH link_target /usr/${program_dir}/fonts ${VANTOR_FONT_DIR}/${font})
  string(APPEND font_links "file(CREATE_LINK ${link_target} \"\${root}/fonts/${font}\" SYMBOLIC)\n")
endforeach()
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program_dir}\")
  file(MAKE_DIRECTORY \"\${root}/fonts\")
  # The marker tells the game a package installed this folder: the level editor
  # then saves into the per-user folder only.
  file(WRITE \"\${root}/packaged\" \"Installed by the gloamrun package; levels are saved per user.\\n\")
  ${font_links}
  set(games \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games\")
  set(man \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/man/man6\")
  file(MAKE_DIRECTORY \"\${games}\" \"\${man}\")
  file(CREATE_LINK ../${program_dir}/gloamrun \"\${games}/gloamrun\" SYMBOLIC)
  ${tool_links}
")

# Icons drawn by artgen from the game's portal.
set(icon_files)
foreach(size 48 128 256)
  set(icon ${package_out}/icons/${size}/gloamrun.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_out}/icons/${size}
    COMMAND artgen icon ${size} ${icon}
    DEPENDS artgen
    COMMENT "Drawing the ${size}-pixel icon")
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/${app_id}.metainfo.xml ${package_out}/${app_id}.metainfo.xml @ONLY)
# The changelog and the manual page, compressed without a time stamp.
set(compressed_files)
foreach(doc changelog gloamrun.6)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${doc} ${package_out}/${doc} @ONLY)
  add_custom_command(OUTPUT ${package_out}/${doc}.gz
    COMMAND gzip -9nc ${package_out}/${doc} > ${package_out}/${doc}.gz
    DEPENDS ${package_out}/${doc}
    COMMENT "Compressing ${doc}")
  list(APPEND compressed_files ${package_out}/${doc}.gz)
endforeach()
# Only for packaging (./dev package builds it): sanitizer and fuzz builds need no
# icons drawn by an instrumented artgen.
add_custom_target(package_files DEPENDS ${icon_files} ${compressed_files})
install(FILES ${package_out}/gloamrun.6.gz DESTINATION share/man/man6)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
  RENAME gloamrun)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${app_id}.desktop DESTINATION share/applications)
install(FILES ${package_out}/${app_id}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${package_out}/changelog.gz
  DESTINATION share/doc/gloamrun)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gloamrun)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# No address: the project has no home of its own yet.
set(CPACK_PACKAGE_CONTACT "Brellik")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dungeon game of light and shadow")
set(CPACK_PACKAGE_DESCRIPTION "Gloamrun, Lightless Keld, is a small single-player action game:
you walk through dark dungeons with an oil lamp that burns down, or a sceptre
whose beam dissolves walls. Light, cast through the dungeon every frame, is the
rule of the game. Three levels, a level editor, key bindings and gamepad play.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from dpkg-shlibdeps; the fonts are linked, not copied.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${VANTOR_GAME_DIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The game only: the rules without a component. The engine's development files
# (component "engine-dev", cmake/EngineInstall.cmake) are not the player's.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")

include(CPack)
