# brindle.exe (and its console twin) carry the icon and a version resource. The icon is drawn
# from brindle.svg at build time by programs of the build machine, so a cross build has it too.
enable_language(RC)
find_program(BRINDLE_RSVG rsvg-convert REQUIRED)
find_program(BRINDLE_MAGICK NAMES magick convert REQUIRED)
set(BRINDLE_ICO ${CMAKE_CURRENT_BINARY_DIR}/brindle.ico)
add_custom_command(
  OUTPUT ${BRINDLE_ICO}
  COMMAND ${CMAKE_COMMAND} -DSVG=${CMAKE_CURRENT_SOURCE_DIR}/brindle.svg -DICO=${BRINDLE_ICO}
          -DRSVG=${BRINDLE_RSVG} -DMAGICK=${BRINDLE_MAGICK} -DWORK=${CMAKE_CURRENT_BINARY_DIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/icon.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/brindle.svg ${CMAKE_CURRENT_SOURCE_DIR}/windows/icon.cmake
  COMMENT "Icon from brindle.svg"
  VERBATIM)
add_custom_target(brindle_icon DEPENDS ${BRINDLE_ICO})

foreach(target brindle brindle_cli)
  if(NOT TARGET ${target})
    continue()
  endif()
  get_target_property(BRINDLE_EXE_NAME ${target} OUTPUT_NAME)
  if(NOT BRINDLE_EXE_NAME)
    set(BRINDLE_EXE_NAME ${target})
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(windows/brindle.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${BRINDLE_ICO})
  add_dependencies(${target} brindle_icon)
endforeach()
