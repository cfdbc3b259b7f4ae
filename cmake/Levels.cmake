# The layer libraries: one per top-level folder of src/, made from whatever .cpp files the folder holds.
#
# Two ways of linking them, one graph. In the sanitizer test build and the fuzz build (ZS_SHARED_LEVELS) each
# level is a shared library: a program loads every library once and each library's registrations run when it
# loads, after those of the libraries it needs (the loader starts a library's dependencies first), so nothing
# is linked twice and a test binary carries only the levels it uses. Otherwise (the Release app) the levels
# are static and linked whole, because classes reached only by name from scene files register themselves from
# static initialisers: the app stays one self-contained binary.

# Lowest first; folders in one quoted entry share a level and do not link each other.
set(ZS_LEVEL_RANKS engine foundation scripting learning "speech,video" behaviours widgets shell hub
  "activities,reading")
set(ZS_LEVELS "")
foreach(rank IN LISTS ZS_LEVEL_RANKS)
  string(REPLACE "," ";" folders "${rank}")
  list(APPEND ZS_LEVELS ${folders})
endforeach()

# Links the libraries of the given levels (with every level below them) to target.
function(zs_link_levels target scope)
  set(libs "")
  foreach(level IN LISTS ARGN)
    if(TARGET zs_${level})
      list(APPEND libs zs_${level})
    endif()
  endforeach()
  if(NOT libs)
    return()
  endif()
  if(ZS_SHARED_LEVELS)
    target_link_libraries(${target} ${scope} ${libs})
  else()
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${libs}>")
  endif()
endfunction()

# The levels whose headers the files include (`#include "<level>/..."`), in the order of ZS_LEVELS.
function(zs_included_levels out)
  set(found "")
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" folder "${line}")
      list(APPEND found ${folder})
    endforeach()
  endforeach()
  set(levels "")
  foreach(level IN LISTS ZS_LEVELS)
    if(level IN_LIST found)
      list(APPEND levels ${level})
    endif()
  endforeach()
  set(${out} ${levels} PARENT_SCOPE)
endfunction()

set(ZS_LIBS "")
set(zs_below "")
foreach(rank IN LISTS ZS_LEVEL_RANKS)
  string(REPLACE "," ";" folders "${rank}")
  set(made "")
  foreach(level IN LISTS folders)
    file(GLOB_RECURSE level_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${level}/*.cpp)
    if(NOT level_sources)
      continue()
    endif()
    if(ZS_SHARED_LEVELS)
      add_library(zs_${level} SHARED ${level_sources})
    else()
      add_library(zs_${level} STATIC ${level_sources})
    endif()
    target_include_directories(zs_${level} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(zs_${level} PRIVATE ${ZS_WARNINGS})
    # The nearest levels below; they carry the rest.
    zs_link_levels(zs_${level} PUBLIC ${zs_below})
    if(COMMAND zs_link_${level})
      cmake_language(CALL zs_link_${level} zs_${level})
    endif()
    list(APPEND made ${level})
    list(APPEND ZS_LIBS zs_${level})
  endforeach()
  if(made)
    set(zs_below ${made})
  endif()
endforeach()

# Every level: the app, the benchmarks and whatever plays the pack's scenes link ${ZS_TOP_LIB}.
add_library(zs_all INTERFACE)
zs_link_levels(zs_all INTERFACE ${ZS_LEVELS})
set(ZS_TOP_LIB zs_all)
