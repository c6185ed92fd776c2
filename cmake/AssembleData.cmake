# cmake -DSOURCE=dir -DTARGET=dir -DFONT=file [-DLANGUAGE=xx] -P AssembleData.cmake
# Copies the hand-written data files and the font into the build's data
# directory. config.ini is copied only when absent, so the player's settings
# survive rebuilds.
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(name ${files})
  # The texts sources only feed the UTF-16 files beside them.
  if(name STREQUAL "CMakeLists.txt" OR name MATCHES "^texts-src/")
    continue()
  endif()
  if(name STREQUAL "config.ini" AND EXISTS "${TARGET}/config.ini")
    continue()
  endif()
  get_filename_component(folder "${TARGET}/${name}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${SOURCE}/${name}" "${TARGET}/${name}" ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE "${FONT}" "${TARGET}/font.ttf" ONLY_IF_DIFFERENT)

# Another language's labels take the place of the English ones.
if(LANGUAGE AND NOT LANGUAGE STREQUAL "en")
  if(NOT EXISTS "${SOURCE}/menu.${LANGUAGE}.txt")
    message(FATAL_ERROR "No menu labels for language ${LANGUAGE}: ${SOURCE}/menu.${LANGUAGE}.txt")
  endif()
  file(COPY_FILE "${SOURCE}/menu.${LANGUAGE}.txt" "${TARGET}/menu.txt" ONLY_IF_DIFFERENT)
endif()
