cmake_minimum_required(VERSION 3.25)

# The layer check, run by ctest: which top folder may include or link which, and which
# system headers only the platform layer includes. Fails with one line per break.
#   cmake -DSOURCE_DIR=<tree> -DLINKS=<build>/layer_links.txt -P cmake/layer_check.cmake

# What each top folder may use besides itself. platform/ stands on nothing of the tree;
# include/ holds the deliverables' interfaces and may use only platform/; the stand-ins of
# outside/ see only those two; the libraries of skin/, epg/, support/ and power/ never
# the main program; tools/ and bench/ may use everything they build on.
set(below_platform "")
set(below_include platform)
set(below_outside platform include)
set(below_skin platform include outside)
set(below_epg platform include outside)
set(below_support platform include outside)
set(below_power platform include outside)
set(below_app platform include outside skin epg support power)
set(below_tools platform include outside skin epg support power app)
set(below_bench platform include outside skin epg support power app tools)
# Tests and fuzzers may also use the data writers and servers of tools/.
set(test_extra tools)
set(tops platform include outside skin epg support power app tools bench)

# System interfaces that the platform layer wraps (files, processes, users, signals, dynamic
# loading, sockets): above platform/ they are reached through it. Files that still call them
# directly are listed below; the list only shrinks.
set(system_headers "unistd|fcntl|dlfcn|pthread|signal|poll|dirent|termios|spawn|pwd|grp|sys/[a-z_]+|arpa/[a-z_]+|netinet/[a-z_]+|linux/[a-z_]+")
set(system_callers
  tools/libhost/libhost.c)  # stands for an outside program: a plain C host, on purpose

set(breaks "")
function(allowed from isTest to out)
  set(ok FALSE)
  if(from STREQUAL to OR NOT to IN_LIST tops)
    set(ok TRUE)
  elseif(to IN_LIST below_${from})
    set(ok TRUE)
  elseif(isTest AND to IN_LIST test_extra)
    set(ok TRUE)
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

foreach(top IN LISTS tops)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp
       ${SOURCE_DIR}/${top}/*.c)
  foreach(file IN LISTS files)
    set(isTest FALSE)
    if(file MATCHES "(^|/)(tests|fuzz)/" OR file MATCHES "^(platform/testing|bench)/")
      set(isTest TRUE)
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/[^\"]*\"")
        allowed(${top} ${isTest} ${CMAKE_MATCH_1} ok)
        if(NOT ok)
          string(APPEND breaks "${file}: includes ${CMAKE_MATCH_1}/, which ${top}/ may not use\n")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<(${system_headers})\\.h>" AND NOT top STREQUAL "platform"
             AND NOT isTest AND NOT file IN_LIST system_callers)
        string(APPEND breaks "${file}: includes <${CMAKE_MATCH_1}.h>; above platform/ the platform layer does that\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# Links: "<folder> <target> <is test> <folder of the library> <library>" per line.
file(STRINGS ${LINKS} links)
foreach(link IN LISTS links)
  string(REPLACE " " ";" f "${link}")
  list(GET f 0 dir)
  list(GET f 1 target)
  list(GET f 2 isTest)
  list(GET f 3 depDir)
  list(GET f 4 dep)
  string(REGEX REPLACE "/.*" "" from "${dir}")
  string(REGEX REPLACE "/.*" "" to "${depDir}")
  allowed(${from} ${isTest} ${to} ok)
  if(NOT ok)
    string(APPEND breaks "${dir}: ${target} links ${dep} of ${depDir}, which ${from}/ may not use\n")
  endif()
endforeach()

if(breaks)
  message(FATAL_ERROR "Layer breaks:\n${breaks}")
endif()
message(STATUS "layers: no breaks")
