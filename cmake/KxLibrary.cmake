# kx_add_library(<name> STATIC|INTERFACE
#                SOURCES <files...> [WIN32_SOURCES <files...>] [POSIX_SOURCES <files...>]
#                [PUBLIC <targets...>] [PRIVATE <targets...>])
# Makes the library kx_<name> with the alias kx::<name>, from explicit source lists: the
# Windows and POSIX halves are named beside the common sources and only one set is built.
# Every library includes with full paths from src/ ("platform/data/query.h"); src/ is found from
# this file, so a separate project (the Windows cross build of the OS tests) can use it too.
set(KX_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../src)
function(kx_add_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;WIN32_SOURCES;POSIX_SOURCES;PUBLIC;PRIVATE" ${ARGN})
  set(_sources ${ARG_SOURCES})
  if(WIN32)
    list(APPEND _sources ${ARG_WIN32_SOURCES})
  else()
    list(APPEND _sources ${ARG_POSIX_SOURCES})
  endif()
  set(_target kx_${name})
  add_library(${_target} ${kind} ${_sources})
  add_library(kx::${name} ALIAS ${_target})
  if(kind STREQUAL "INTERFACE")
    target_include_directories(${_target} INTERFACE ${KX_SOURCE_ROOT})
    target_link_libraries(${_target} INTERFACE ${ARG_PUBLIC})
  else()
    target_include_directories(${_target} PUBLIC ${KX_SOURCE_ROOT})
    target_link_libraries(${_target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  endif()
endfunction()
