# Helpers shared by every folder's CMakeLists.txt.

# Every warning is an error. Only the optimised builds (make run, make bench) keep three as
# warnings: g++ 12 reports false overlaps and bounds in inlined std::string and std::vector
# copies there. The test build, which CI runs, stops at every one.
set(tarvo_optimised_gnu "$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release,RelWithDebInfo>>")
set(TARVO_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers
  $<${tarvo_optimised_gnu}:-Wno-error=restrict>
  $<${tarvo_optimised_gnu}:-Wno-error=array-bounds>
  $<${tarvo_optimised_gnu}:-Wno-error=stringop-overflow>)

# SDL's pkg-config file asks for _REENTRANT, which glibc has long ignored; a compile that
# defines it cannot take the shared precompiled header, so the imported target drops it.
function(tarvo_drop_reentrant target)
  get_target_property(options ${target} INTERFACE_COMPILE_OPTIONS)
  if(options)
    list(REMOVE_ITEM options -D_REENTRANT)
    set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_OPTIONS "${options}")
  endif()
endfunction()

# Precompiled headers (GCC): the standard headers most sources include, and GoogleTest for
# the tests, parsed once per build instead of once per source. GCC takes a precompiled
# header only from a compile with the same code options (-fPIC for libraries, -fPIE for
# programs) and without fewer macros, so each kind has one owner target built with just
# those, and the targets reuse its header. A source whose compile differs would parse the
# headers as text and warn (-Winvalid-pch), which stops the build: keep the options alike.
# Off for clang (the fuzz build): it refuses a header with other macros.
set(TARVO_PCH_STD <string> <string_view> <vector> <map> <memory> <functional> <optional>
  <algorithm> <mutex> <chrono> <cstdint> <cstddef> <cstdio> <cstdlib> <cstring>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT TARVO_FUZZ)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tarvo_pch.cpp CONTENT "// The owner of a precompiled header.\n")
  add_library(tarvo_pch_library STATIC ${CMAKE_BINARY_DIR}/tarvo_pch.cpp)
  target_compile_options(tarvo_pch_library PRIVATE ${TARVO_WARNINGS})
  list(TRANSFORM TARVO_PCH_STD REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:\\1>" OUTPUT_VARIABLE pchStd)
  target_precompile_headers(tarvo_pch_library PRIVATE ${pchStd})

  add_library(tarvo_pch_test STATIC ${CMAKE_BINARY_DIR}/tarvo_pch.cpp)
  set_target_properties(tarvo_pch_test PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(tarvo_pch_test PRIVATE -fPIE ${TARVO_WARNINGS})
  target_link_libraries(tarvo_pch_test PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(tarvo_pch_test PRIVATE ${pchStd}
    "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h>>" "$<$<COMPILE_LANGUAGE:CXX>:<gmock/gmock.h>>")
endif()

# tarvo_use_pch(target library|test)
function(tarvo_use_pch name kind)
  if(TARGET tarvo_pch_${kind})
    target_precompile_headers(${name} REUSE_FROM tarvo_pch_${kind})
  endif()
endfunction()

# Unity builds: a target's sources compiled TARVO_UNITY_BATCH at a time as one translation
# unit, so the headers they share are compiled once per batch instead of once per source;
# most of a compile here is the code the headers' templates and inline functions make.
# Sources in one batch see each other's unnamed namespaces and statics: a name defined twice
# stops the compile, and the unity_batch_names test finds the quieter cases (an overload, or
# a name a source means to take from a header). A source that must stay alone is listed in
# cmake/unity_alone.cmake. On in the sanitizer builds `make test` makes (the code they run
# is checked by the tests); the programs `make run` and `make bench` build compile source by
# source as before. -DTARVO_UNITY=OFF|ON overrides.
if(CMAKE_BUILD_TYPE MATCHES "^(Asan|Tsan)$")
  option(TARVO_UNITY "Compile sources in unity batches" ON)
else()
  option(TARVO_UNITY "Compile sources in unity batches" OFF)
endif()
set(TARVO_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
include(${CMAKE_CURRENT_LIST_DIR}/unity_alone.cmake)
function(tarvo_unity target)
  if(NOT TARVO_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARVO_UNITY_BATCH})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${path})
    if(rel IN_LIST TARVO_UNITY_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  # Fixtures whose bases sit in one source's unnamed namespace are no fault in a batch.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
endfunction()

# Internal shared library of the platform layer or of a stand-in: tarvo_module(name SOURCES ...)
# Builds lib<name>.so in build/lib; include paths are from the repository root. A library's
# calls to its own functions are bound when it is linked (-Bsymbolic-functions), not looked up
# by the dynamic loader at every start (nothing of ours replaces a library's function from
# outside it); its data and exported names stay as they are.
set(TARVO_LIBRARY_LINK_OPTIONS -Wl,-Bsymbolic-functions -Wl,-O1)
function(tarvo_module name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVO_WARNINGS})
  target_link_options(${name} PRIVATE ${TARVO_LIBRARY_LINK_OPTIONS})
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  tarvo_use_pch(${name} library)
  tarvo_unity(${name})
endfunction()

# Sources compiled once for several targets (a program under two names, the exports every
# skin design shares): tarvo_objects(name SOURCES ... LIBS ...), then
# `$<TARGET_OBJECTS:name>` among the SOURCES of each. Position independent, so that both a
# shared library and a program may take them; LIBS give only their usage requirements.
function(tarvo_objects name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} OBJECT ${A_SOURCES})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  tarvo_use_pch(${name} library)
  tarvo_unity(${name})
endfunction()

# A deliverable library: lib<Name>.so exporting C functions under their published names.
function(tarvo_library name)
  tarvo_module(${name} ${ARGN})
endfunction()

function(tarvo_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  tarvo_unity(${name})
endfunction()

# A GoogleTest executable; its cases run under ctest, each with its own machine root
# (the fixture in platform/testing makes one). PROPERTIES: more test properties of every case.
function(tarvo_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} tarvo_testing GTest::gtest GTest::gmock)
  tarvo_use_pch(${name} test)
  tarvo_unity(${name})
  # Each test case runs in a process of its own: a position-dependent test program has no
  # relocations of its own to apply at every start (under the sanitizers the whole-program
  # tests' has about a million). ThreadSanitizer wants its programs position-independent.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Tsan")
    target_link_options(${name} PRIVATE -no-pie)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${A_PROPERTIES})
endfunction()

# A static part of a program (the main program is built from several of these, one per
# area of app/): tarvo_static(name SOURCES ... LIBS ...)
function(tarvo_static name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  tarvo_use_pch(${name} library)
  tarvo_unity(${name})
endfunction()

# A libFuzzer target, built only in the fuzz build (-DTARVO_FUZZ=ON, clang) and made by the
# `fuzz` target: tarvo_fuzz(name SOURCES ... LIBS ... CORPUS dir). The code it reaches is
# instrumented by the fuzz build's global flags; `CORPUS` is the committed corpus that
# scripts/run-fuzz starts from (and the ordinary tests replay).
function(tarvo_fuzz name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT TARVO_FUZZ)
    return()
  endif()
  if(NOT TARGET fuzz)
    add_custom_target(fuzz)
  endif()
  add_executable(${name} ${A_SOURCES} $<TARGET_OBJECTS:tarvo_fuzz_support>)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${TARVO_WARNINGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  add_dependencies(fuzz ${name})
  set_property(GLOBAL APPEND PROPERTY TARVO_FUZZ_TARGETS "${name}\t${A_CORPUS}")
endfunction()
