# `cmake --install build --prefix DIR` makes DIR a complete installation: the programs and
# libtrva.so side by side (the programs find their data relative to their own folder, see
# base/installation.h), the licence, and the data the generators make. The data are generated
# at install time and only when missing, so a second install is quick and keeps the user's
# settings and database. Two components: "programs" and "data" (the generated data).
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /opt/tarvic CACHE PATH "installation folder" FORCE)
endif()
option(TARVIC_INSTALL_DATA "Generate the installed data (ephemeris files, atlas, settings, database) on install" ON)

# Installed side by side: the programs load libtrva.so from their own folder.
foreach(program Tarvic tarvic-cli)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${program} RUNTIME DESTINATION . COMPONENT programs)
  endif()
endforeach()
if(TARGET trva)
  install(TARGETS trva LIBRARY DESTINATION . COMPONENT programs)
endif()
install(FILES LICENSE README.md DESTINATION . COMPONENT programs)

# The install rules of the programs alone, tried in a scratch prefix.
add_test(NAME install_programs
         COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR}
                 -DPREFIX=${PROJECT_BINARY_DIR}/install-test -P
                 ${PROJECT_SOURCE_DIR}/cmake/install_test.cmake)
set_tests_properties(install_programs PROPERTIES LABELS core)

if(NOT TARVIC_INSTALL_DATA)
  return()
endif()
# The installation as the install step sees it (after --prefix and DESTDIR).
install(CODE [[
  get_filename_component(tarvic_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  file(MAKE_DIRECTORY "${tarvic_root}/program" "${tarvic_root}/ephem")
  function(tarvic_generate what)
    message(STATUS "Generating ${what}")
    execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
  endfunction()
]] COMPONENT data)
# The ephemeris files of the outer planets, Chiron and the asteroids (about 35 MB, a few
# seconds the first time).
if(TARGET tarvic-ephemgen)
  install(CODE "tarvic_generate(\"ephemeris files\" \"$<TARGET_FILE:tarvic-ephemgen>\" \"\${tarvic_root}/ephem\")" COMPONENT data)
endif()
# The world atlas from GeoNames and the IANA zone histories (about 4 MB; needs node and npm).
if(TARGET tarvic-atlasgen)
  install(CODE "tarvic_generate(\"the atlas\" bash \"${PROJECT_SOURCE_DIR}/datagen/atlas/build_atlas.sh\" \"\${tarvic_root}\" \"$<TARGET_FILE:tarvic-atlasgen>\")" COMPONENT data)
endif()
# The shipped settings files; files already there (the user's own settings) stay as they are.
if(TARGET tarvic-defaultsgen)
  install(CODE "tarvic_generate(\"settings\" \"$<TARGET_FILE:tarvic-defaultsgen>\" --missing-only \"\${tarvic_root}/program\")" COMPONENT data)
endif()
# The empty horoscope database, so that the first start comes up at once; an existing one stays.
install(CODE "tarvic_generate(\"database\" \"\${tarvic_root}/tarvic-cli\" db init --db \"\${tarvic_root}/program/Tvc_data.mdb\")" COMPONENT data)
