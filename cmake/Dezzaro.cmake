# Helpers shared by every subsystem folder, so that adding a source, a test,
# a benchmark or a fuzzer means adding a file and nothing else.

# dezzaro_library(NAME [SUBDIRS ...] [DEPS ...] [PRIVATE_DEPS ...]): a static
# library of every .cpp in the calling folder and in the SUBDIRS named (not in
# sub-folders that have their own CMakeLists.txt). PRIVATE_DEPS stay out of
# the library's public headers. A folder with no source yet becomes an
# interface library, so dependants can already name it.
function(dezzaro_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE;SUBDIRS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(subdir ${ARG_SUBDIRS})
    file(GLOB subdir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${subdir}/*.cpp)
    list(APPEND sources ${subdir_sources})
  endforeach()
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# dezzaro_test(NAME LIBS ... [IMAGEMAGICK SUITE ...]): one GoogleTest
# executable of every .cpp in tests/NAME, each test case registered with
# CTest under the label unit. The suites named after IMAGEMAGICK run the
# convert program and get the label imagemagick instead. The tests run with
# SDL's dummy drivers.
function(dezzaro_test name)
  cmake_parse_arguments(ARG "" "" "IMAGEMAGICK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/TestEnvironment.cpp)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(test_${name} PRIVATE DEZZARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(test_${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest_main GTest::gmock)
  set(unit_filter "*")
  if(ARG_IMAGEMAGICK)
    list(TRANSFORM ARG_IMAGEMAGICK PREPEND "*" OUTPUT_VARIABLE patterns)
    list(TRANSFORM patterns APPEND ".*")
    list(JOIN patterns ":" imagemagick_filter)
    set(unit_filter "-${imagemagick_filter}")
    gtest_discover_tests(test_${name}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      TEST_FILTER ${imagemagick_filter}
      PROPERTIES LABELS imagemagick
      DISCOVERY_TIMEOUT 60)
  endif()
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    TEST_FILTER ${unit_filter}
    PROPERTIES LABELS unit
    DISCOVERY_TIMEOUT 60)
endfunction()

# dezzaro_fuzzer(NAME LIBS ...): fuzz/NAME.cpp as a libFuzzer binary, run
# briefly on fuzz/corpus/NAME by CTest. The run has a fixed seed and count,
# so a test run gives the same verdict every time; fuzz longer by hand.
set(DEZZARO_FUZZ_RUNS 2000 CACHE STRING "Inputs each fuzzer tries under CTest")
function(dezzaro_fuzzer name)
  add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus_${name})
  add_test(NAME fuzz_${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:fuzz_${name}> -seed=1 -runs=${DEZZARO_FUZZ_RUNS} -max_total_time=60
            -rss_limit_mb=2048 -timeout=10 ${work} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz
    FIXTURES_REQUIRED fuzz_corpus_${name})
  add_test(NAME fuzz_${name}_workdir COMMAND ${CMAKE_COMMAND} -E make_directory ${work})
  set_tests_properties(fuzz_${name}_workdir PROPERTIES FIXTURES_SETUP fuzz_corpus_${name} LABELS fuzz)
endfunction()

# dezzaro_bench(NAME LIBS ...): bench/NAME.cpp as a Google Benchmark binary.
function(dezzaro_bench name)
  add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(bench_${name} PRIVATE DEZZARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(bench_${name} PRIVATE ${ARGN} benchmark::benchmark_main)
endfunction()

# dezzaro_e2e_test(NAME SOURCES ... LIBS ...): a GoogleTest binary that needs a
# real display, run by CTest under Xvfb with the label e2e. -noreset keeps the
# server up when a test closes its last connection to reopen the display.
function(dezzaro_e2e_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(e2e_${name} ${ARG_SOURCES})
  target_include_directories(e2e_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(e2e_${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  add_test(NAME e2e_${name}
    COMMAND xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" $<TARGET_FILE:e2e_${name}>)
  set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT 120 RUN_SERIAL TRUE)
endfunction()
