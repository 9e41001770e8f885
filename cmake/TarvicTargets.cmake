# Warnings are errors in our own code only.
function(tarvic_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion -Werror
                         # GCC 12 reports false overlaps inside std::string at -O3
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()

# A core library made of every .cpp in its folder.
function(tarvic_core_library name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  tarvic_warnings(${name})
endfunction()

# A generator or check that compares with the reference ephemeris (datagen/): the program,
# its libraries (tarvic_astro and ARGN) and the reference with its data folder.
function(tarvic_reference_tool name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} tarvic_astro swe_reference)
  tarvic_warnings(${name})
endfunction()

# One GoogleTest executable per test folder.
function(tarvic_test_folder name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  tarvic_warnings(${name})
  target_compile_definitions(${name} PRIVATE TARVIC_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS core)
endfunction()

# A Qt Test program driving real widgets on the offscreen platform (label qt).
function(tarvic_qt_test name src)
  add_executable(${name} ${src})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARGN} Qt6::Test)
  tarvic_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen")
  if(TARVIC_SANITIZE)
    # Qt itself is not instrumented: leaks inside Qt, fontconfig and the like are suppressed by
    # library name, ours are reported.
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1"
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan_qt.supp:print_suppressions=0"
         "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS qt ENVIRONMENT "${env}")
endfunction()
