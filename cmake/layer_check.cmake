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

# Inside app/: three floors. app/common/ (the skinned kit, skin binding, settings, DIB, mixer)
# uses no other floor; each screen area under app/screens/ uses the common floor, and another
# area only through the few headers that area declares for its neighbours (below); the main
# window of app/main_window/ uses everything. Tests follow the same rules, with two
# reliefs to set up the program around a window: a test below the main window may include the
# application object and the program's resources (and link the libraries above), and a
# screen area's test may include another area's headers.
set(app_floors common screens main_window)
set(app_test_above
  app/main_window/frame/tarvo_epg_app.h
  app/main_window/resources/program_resources.h)
# The headers a screen area offers the other areas; everything else in an area is its own.
set(screen_interfaces
  app/screens/guide/model/epg_files.h        # the programme data of the guide
  app/screens/guide/model/epg_folders.h
  app/screens/guide/model/epg_program.h
  app/screens/guide/model/epg_slots.h
  app/screens/guide/model/epg_table.h
  app/screens/guide/model/epg_text.h
  app/screens/guide/model/guide_names.h
  app/screens/guide/views/guide_host.h        # what the guide asks of the program around it
  app/screens/guide/views/tarvo_epg_doc.h     # the document: the programme table the guide shows
  app/screens/guide/reserve/recorder_access.h # the reservations' view of the recorders
  app/screens/guide/reserve/dvd_media_check.h
  app/screens/guide/reserve/channel_page.h    # the channel page the video side makes for the reservation list
  app/screens/guide/views/no_scroll_view.h    # the view that follows the guide's scrolling, for its channel row
  app/screens/library/catalogue/media_lib.h   # the library's catalogue, for the TV and the control
  app/screens/library/catalogue/catalog_records.h
  app/screens/library/catalogue/new_content.h
  app/screens/library/home/panel/fen_panel.h  # the home panel's bands, the channel strip among them
  app/screens/library/home/panel/channel_band.h # the TV row's band the video side makes for the panel
  app/screens/library/home/panel/fen_music.h  # the background music player as its owners make it
  app/screens/library/home/slideshow/slide_show_wnd.h # the slide show the video surface hosts
  app/screens/library/home/slideshow/slide_show.h
)
# The interfaces through which a floor asks the program around it (hosts, services, targets,
# the windows' owners), "<header>:<class>": every operation is pure virtual, so a step the
# program does not answer fails to compile instead of doing nothing. A header named as a host,
# services or target header holds only such interfaces (and is checked whole). A base class
# with behaviour of its own (a pane base, a band base) is no host interface.
set(host_interfaces
  app/common/kit/lists/list_panel_dlg.h:IListPageOwner
  app/common/kit/popups/volume_target.h:IVolumeTarget
  app/screens/guide/reserve/recorder_access.h:RecorderAccess
  app/screens/guide/reserve/reservation_book.h:ReserveHost
  app/screens/guide/views/guide_frame.h:IGuideContentFrame
  app/screens/guide/views/program_cell.h:CProgramCellHost
  app/screens/library/home/panel/channel_band.h:CChannelBand
  app/screens/library/home/panel/fen_music.h:IFenMusic
  app/screens/library/catalogue/library_catalog.h:ICatalogUi
  app/screens/library/views/library_view.h:CLibraryCommandSink
  app/screens/video/dvd/chapter_list_dlg.h:CChapterSource
  app/screens/video/dvd/video_view_dvd.h:CDvdServices
  app/screens/video/pane/video_container.h:CVideoContainer
  app/screens/video/strip/strip_owner.h:CChannelStripOwner
  app/main_window/bars/mode_bar_wnd.h:CTabContent
  app/main_window/bars/sleep_timer_wnd.h:CSleepTimerHost
  app/main_window/content/program_wnd.h:CContentHost
)
set(host_header_pattern "_(host|services|target)\\.h$")
set(body_pattern "virtual[^;{}]*\\)[^;{}]*{")
file(GLOB_RECURSE appHeaders RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/app/*.h)
foreach(header IN LISTS appHeaders)
  if(header MATCHES "(^|/)(tests|fuzz)/" OR NOT header MATCHES "${host_header_pattern}")
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${header} text)
  if(text MATCHES "${body_pattern}")
    string(APPEND breaks "${header}: a host interface operation with a body (${CMAKE_MATCH_0}...); make it pure\n")
  endif()
endforeach()
foreach(entry IN LISTS host_interfaces)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 header)
  list(GET parts 1 cls)
  file(READ ${SOURCE_DIR}/${header} text)
  string(FIND "${text}" "\nclass ${cls} " at)
  if(at EQUAL -1)
    string(APPEND breaks "${header}: declares no ${cls} (cmake/layer_check.cmake lists it as a host interface)\n")
    continue()
  endif()
  string(SUBSTRING "${text}" ${at} -1 body)
  string(FIND "${body}" "\n};" end)
  string(SUBSTRING "${body}" 0 ${end} body)
  if(body MATCHES "${body_pattern}")
    string(APPEND breaks "${header}: ${cls} has an operation with a body (${CMAKE_MATCH_0}...); make it pure\n")
  endif()
endforeach()

# Known breaks of these rules, "<file> <included path>"; the list only shrinks.
set(app_allowed "")

# The folder a path of app/ lies in, two levels down (app/screens/video, app/main_window/frame):
# no two of them include each other in production code.
function(app_folder path out)
  set(folder "")
  if(path MATCHES "^(app/[^/]+/[^/]+)/")
    set(folder ${CMAKE_MATCH_1})
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# floor index (0 common, 1 screens, 2 main window) and area of a path under app/, or -1
function(app_place path floorOut areaOut)
  set(floor -1)
  set(area "")
  if(path MATCHES "^app/([^/]+)/")
    list(FIND app_floors ${CMAKE_MATCH_1} floor)
    if(floor EQUAL 1 AND path MATCHES "^app/screens/([^/]+)/")
      set(area ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${floorOut} ${floor} PARENT_SCOPE)
  set(${areaOut} "${area}" PARENT_SCOPE)
endfunction()

set(folderEdges "")
file(GLOB_RECURSE appFiles RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp)
foreach(file IN LISTS appFiles)
  app_place(${file} fromFloor fromArea)
  set(isTest FALSE)
  if(file MATCHES "(^|/)(tests|fuzz)/")
    set(isTest TRUE)
  endif()
  if(fromFloor LESS 0)
    string(APPEND breaks "${file}: lies on no floor of app/ (${app_floors})\n")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"app/")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "\"(app/[^\"]+)\"")
      continue()
    endif()
    set(to ${CMAKE_MATCH_1})
    app_place(${to} toFloor toArea)
    if("${file} ${to}" IN_LIST app_allowed)
      continue()
    elseif(isTest AND to IN_LIST app_test_above)
      continue()
    elseif(toFloor GREATER fromFloor)
      string(APPEND breaks "${file}: includes ${to}, a floor above its own\n")
    elseif(fromFloor EQUAL 1 AND toFloor EQUAL 1 AND NOT fromArea STREQUAL toArea
           AND NOT to IN_LIST screen_interfaces AND NOT isTest)
      string(APPEND breaks "${file}: includes ${to}, which ${toArea}/ does not offer the other screen areas\n")
    endif()
    if(NOT isTest)
      app_folder(${file} fromFolder)
      app_folder(${to} toFolder)
      if(fromFolder AND toFolder AND NOT fromFolder STREQUAL toFolder)
        set(edge "${fromFolder}>${toFolder}")
        if(NOT edge IN_LIST folderEdges)
          list(APPEND folderEdges ${edge})
          set(firstInclude_${fromFolder}_${toFolder} "${file} includes ${to}")
        endif()
      endif()
    endif()
  endforeach()
endforeach()
# Folders that include each other: one of them lies on the wrong floor, or a piece both use
# belongs a floor down.
foreach(edge IN LISTS folderEdges)
  string(REPLACE ">" ";" pair "${edge}")
  list(GET pair 0 a)
  list(GET pair 1 b)
  if("${b}>${a}" IN_LIST folderEdges AND a STRLESS b)
    string(APPEND breaks "${a} and ${b} include each other (${firstInclude_${a}_${b}}; ${firstInclude_${b}_${a}})\n")
  endif()
endforeach()

# The static libraries and programs of app/: no library links one of a floor above, and
# the links form no cycle (what is left after peeling off, again and again, every target that
# links nothing left or that nothing left links lies on a cycle or between two).
set(appNodes "")
foreach(link IN LISTS links)
  string(REPLACE " " ";" f "${link}")
  list(GET f 0 dir)
  list(GET f 1 target)
  list(GET f 2 isTest)
  list(GET f 3 depDir)
  list(GET f 4 dep)
  if(NOT dir MATCHES "^app/" OR NOT depDir MATCHES "^app/")
    continue()
  endif()
  app_place(${dir}/ fromFloor fromArea)
  app_place(${depDir}/ toFloor toArea)
  if(toFloor GREATER fromFloor AND NOT isTest)
    string(APPEND breaks "${dir}: ${target} links ${dep} of ${depDir}, a floor above its own\n")
  endif()
  list(APPEND appNodes ${target} ${dep})
  list(APPEND edges_${target} ${dep})
endforeach()
list(REMOVE_DUPLICATES appNodes)
set(left ${appNodes})
set(peeled TRUE)
while(peeled)
  set(peeled FALSE)
  set(still "")
  set(linked "")
  foreach(n IN LISTS left)
    foreach(d IN LISTS edges_${n})
      if(d IN_LIST left AND NOT d STREQUAL n)
        list(APPEND linked ${d})
      endif()
    endforeach()
  endforeach()
  foreach(n IN LISTS left)
    set(open FALSE)
    foreach(d IN LISTS edges_${n})
      if(d IN_LIST left AND NOT d STREQUAL n)
        set(open TRUE)
        break()
      endif()
    endforeach()
    if(open AND n IN_LIST linked)
      list(APPEND still ${n})
    else()
      set(peeled TRUE)
    endif()
  endforeach()
  set(left ${still})
endwhile()
if(left)
  list(JOIN left " " cycle)
  string(APPEND breaks "app/: the libraries ${cycle} link each other in a cycle\n")
endif()

if(breaks)
  message(FATAL_ERROR "Layer breaks:\n${breaks}")
endif()
message(STATUS "layers: no breaks")
