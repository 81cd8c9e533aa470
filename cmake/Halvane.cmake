# Helpers shared by every folder's CMakeLists.txt.

# halvane_sources(<var> <dir>): the .cpp files of a folder (not of its tests/ subfolder).
function(halvane_sources var dir)
    file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
    set(${var} ${_src} PARENT_SCOPE)
endfunction()

# halvane_tests(<name> LIBS <libs...> [DIR <dir>] [LABELS <labels...>] [TIMEOUT <seconds>]): one
# GoogleTest program from <dir>/tests/*.cpp, registered with CTest test by test (300 seconds each
# unless TIMEOUT says otherwise; LABELS for ctest -L).
function(halvane_tests name)
    cmake_parse_arguments(ARG "" "DIR;TIMEOUT" "LIBS;LABELS" ${ARGN})
    if(NOT HALVANE_BUILD_TESTS)
        return()
    endif()
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB _tests CONFIGURE_DEPENDS "${ARG_DIR}/tests/*.cpp")
    if(NOT _tests)
        return()
    endif()
    add_executable(${name} ${_tests})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} halvane_test_main GTest::gtest Threads::Threads)
    target_compile_definitions(${name} PRIVATE HALVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE ${HALVANE_TEST_CODE_OPTIONS})
    # Shared test helpers (temporary folders, debug log capture).
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/LibTavarin/Source/Foundation/tests)
    # Tests read the generated content (pictures, layout packages, fonts, sounds).
    if(TARGET content)
        add_dependencies(${name} content)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set(_labels)
    if(ARG_LABELS)
        set(_labels LABELS "${ARG_LABELS}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${_labels})
endfunction()
