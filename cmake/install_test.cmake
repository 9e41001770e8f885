# Installs the "programs" component of BUILD into PREFIX (emptied first) and checks the
# layout: the programs and libtrva.so side by side, each program looking for libraries in
# its own folder, and tarvic-cli working when started from elsewhere.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                        --component programs
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(file tarvic-cli libtrva.so LICENSE)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "${file} is not installed into ${PREFIX}")
  endif()
endforeach()
set(programs tarvic-cli)
if(EXISTS "${BUILD}/shell/Tarvic")
  list(APPEND programs Tarvic)
endif()
foreach(program ${programs})
  if(NOT EXISTS "${PREFIX}/${program}")
    message(FATAL_ERROR "${program} is not installed into ${PREFIX}")
  endif()
  execute_process(COMMAND readelf -d "${PREFIX}/${program}" OUTPUT_VARIABLE dynamic)
  if(NOT dynamic MATCHES "R(UN)?PATH[^\n]*\\[\\$ORIGIN\\]")
    message(FATAL_ERROR "${program} does not look for libtrva.so in its own folder:\n${dynamic}")
  endif()
endforeach()
# The installed program, started from another folder, without any data installed yet.
execute_process(COMMAND "${PREFIX}/tarvic-cli" positions --ephem /nonexistent 2451545
                WORKING_DIRECTORY /
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"name\":\"Sonne\"")
  message(FATAL_ERROR "the installed tarvic-cli failed (${rc}): ${out}${err}")
endif()

# The desktop entry, icon and document type under PREFIX/share, the entry starting this
# installation's program; checked by the freedesktop tools when they are present.
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                        --component desktop
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install --component desktop failed: ${rc}")
endif()
set(entry "${PREFIX}/share/applications/tarvic.desktop")
foreach(file "${entry}" "${PREFIX}/share/icons/hicolor/scalable/apps/tarvic.svg"
             "${PREFIX}/share/icons/hicolor/scalable/mimetypes/application-x-tarvic-document.svg"
             "${PREFIX}/share/mime/packages/tarvic.xml")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
file(READ "${entry}" desktop)
foreach(line "Exec=${PREFIX}/Tarvic %f" "Icon=tarvic" "MimeType=application/x-tarvic-document;"
             "Name=Vireon" "GenericName[de]=")
  string(FIND "${desktop}" "\n${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${entry} lacks \"${line}\":\n${desktop}")
  endif()
endforeach()
find_program(validate desktop-file-validate)
if(validate)
  execute_process(COMMAND "${validate}" "${entry}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR out MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
# The type database built from our package file maps *.tvc to the document type.
find_program(update_mime update-mime-database)
if(update_mime)
  execute_process(COMMAND "${update_mime}" "${PREFIX}/share/mime" RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(READ "${PREFIX}/share/mime/globs2" globs)
  if(NOT rc EQUAL 0 OR NOT globs MATCHES "application/x-tarvic-document:\\*\\.tvc")
    message(FATAL_ERROR "update-mime-database (${rc}): ${out}\n${globs}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
