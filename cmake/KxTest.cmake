# kx_add_tests(TESTS <tst_*.cpp...> LIBS <targets...>)
# Each listed source becomes one test executable, named after its folder below tests/ and the
# file (tests/platform/data/tst_query.cpp -> platform_data_tst_query), linked to LIBS.
# GUI tests run on the offscreen platform and never open exported files; KX_SCREENSHOT_DIR is
# passed through.
function(kx_add_tests)
  cmake_parse_arguments(ARG "" "" "TESTS;LIBS" ${ARGN})
  # A sanitizer build runs several times slower (./test asan).
  set(_timeout 300)
  if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
    set(_timeout 1500)
  endif()
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" _prefix "${_rel}")
  foreach(_src IN LISTS ARG_TESTS)
    get_filename_component(_name ${_src} NAME_WE)
    set(_target "${_prefix}_${_name}")
    add_executable(${_target} ${_src})
    target_link_libraries(${_target} PRIVATE ${ARG_LIBS} Qt6::Test kx_testsupport)
    add_test(NAME ${_target} COMMAND ${_target})
    set_tests_properties(${_target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KX_OPEN_EXPORTS=0;KX_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR};KX_SQLITE_EXT=$<TARGET_FILE:kx_sqlite_ext>"
      TIMEOUT ${_timeout})
  endforeach()
endfunction()
