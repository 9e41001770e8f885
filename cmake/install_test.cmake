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
file(REMOVE_RECURSE "${PREFIX}")
