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
# The interpretation texts: the module files in deutung/, the phrase file in program/.
file(GLOB tarvic_text_modules CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/deutung/*.txt)
install(FILES ${tarvic_text_modules} DESTINATION deutung COMPONENT programs)
install(FILES ${PROJECT_SOURCE_DIR}/deutung/tvcdeut.dat DESTINATION program COMPONENT programs)
# The same layout in the build tree for the tests (links, so edits show at once).
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/textdata/program)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/deutung ${PROJECT_BINARY_DIR}/textdata/deutung SYMBOLIC)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/deutung/tvcdeut.dat
     ${PROJECT_BINARY_DIR}/textdata/program/tvcdeut.dat SYMBOLIC)

# The desktop entry, the icon and the document type, under PREFIX/share (component
# "desktop"); the entry starts the program of this installation.
set(tarvic_icon ${PROJECT_SOURCE_DIR}/packaging/tarvic.svg)
install(FILES ${tarvic_icon} DESTINATION share/icons/hicolor/scalable/apps COMPONENT desktop)
install(FILES ${tarvic_icon} DESTINATION share/icons/hicolor/scalable/mimetypes
        RENAME application-x-tarvic-document.svg COMPONENT desktop)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarvic-mime.xml DESTINATION share/mime/packages
        RENAME tarvic.xml COMPONENT desktop)
install(CODE "set(tarvic_desktop_in \"${PROJECT_SOURCE_DIR}/packaging/tarvic.desktop.in\")"
        COMPONENT desktop)
install(CODE [[
  set(TARVIC_EXEC "${CMAKE_INSTALL_PREFIX}/Tarvic")
  if(TARVIC_EXEC MATCHES " ")
    set(TARVIC_EXEC "\"${TARVIC_EXEC}\"")
  endif()
  set(TARVIC_TRYEXEC "${CMAKE_INSTALL_PREFIX}/Tarvic")
  set(TARVIC_ICON tarvic)
  message(STATUS "Installing: $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/tarvic.desktop")
  configure_file("${tarvic_desktop_in}"
                 "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/tarvic.desktop" @ONLY)
]] COMPONENT desktop)

# The Debian package (component "system", only packaged): the installation in /opt/tarvic,
# the programs on the PATH as /usr/bin/tarvic and /usr/bin/tarvic-cli, the desktop entry,
# icon and document type in /usr/share where the desktop looks for them.
set(TARVIC_EXEC tarvic)
set(TARVIC_TRYEXEC tarvic)
set(TARVIC_ICON tarvic)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tarvic.desktop.in
               ${PROJECT_BINARY_DIR}/packaging/system/tarvic.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/system/tarvic.desktop
        DESTINATION /usr/share/applications COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${tarvic_icon} DESTINATION /usr/share/icons/hicolor/scalable/apps
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${tarvic_icon} DESTINATION /usr/share/icons/hicolor/scalable/mimetypes
        RENAME application-x-tarvic-document.svg COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarvic-mime.xml DESTINATION /usr/share/mime/packages
        RENAME tarvic.xml COMPONENT system EXCLUDE_FROM_ALL)
install(CODE [[
  file(MAKE_DIRECTORY "$ENV{DESTDIR}/usr/bin")
  file(CREATE_LINK "${CMAKE_INSTALL_PREFIX}/Tarvic" "$ENV{DESTDIR}/usr/bin/tarvic" SYMBOLIC)
  file(CREATE_LINK "${CMAKE_INSTALL_PREFIX}/tarvic-cli" "$ENV{DESTDIR}/usr/bin/tarvic-cli" SYMBOLIC)
]] COMPONENT system EXCLUDE_FROM_ALL)
include(${PROJECT_SOURCE_DIR}/cmake/TarvicPackage.cmake)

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
