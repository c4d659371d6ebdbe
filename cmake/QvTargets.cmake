# Helpers that turn a folder into a library and a tests/ folder into a test executable.
# Sources are globbed so that adding a file needs no edit of a shared list.

# qv_folder_library(<folder> [DEPS targets...] [PRIVATE_DEPS targets...])
# Makes the static library qv_<folder> from every .cpp/.c below the folder.
function(qv_folder_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  set(target qv_${folder})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# qv_folder_tests(<folder> [DEPS targets...] [LABELS labels...])
# Makes <folder>_tests from tests/<folder>/*_test.cpp and registers each test case with CTest.
function(qv_folder_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  set(target ${folder}_tests)
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE qv_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QV_FIXTURE_DIR="${QV_FIXTURE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS "${folder};${ARG_LABELS}")
  # Per-folder additions (extra ctest runs, e.g. under another locale) live beside the tests,
  # one .cmake file per concern.
  file(GLOB extras CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cmake)
  foreach(extra ${extras})
    include(${extra})
  endforeach()
endfunction()
