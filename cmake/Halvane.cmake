# Helpers shared by every folder's CMakeLists.txt.

# halvane_sources(<var> <dir>): the .cpp files of a folder (not of its tests/ subfolder).
function(halvane_sources var dir)
    file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
    set(${var} ${_src} PARENT_SCOPE)
endfunction()

# halvane_tests(<name> LIBS <libs...> [DIR <dir>] [LABELS <labels...>] [TIMEOUT <seconds>]
#               [WHOLE_TIMEOUT <seconds>] [ORDERS <n>]):
# one GoogleTest program from <dir>/tests/*.cpp. CTest runs it whole in two shuffled orders
# (<name>.order1, <name>.order2, label "whole"; ORDERS 1 for a program of a few long tests), which is
# what scripts/test runs; each test is also registered on its own (label "each", TIMEOUT seconds,
# 300 unless told) for running one by name while working (ctest -R 'Suite\.'); a whole run may take
# WHOLE_TIMEOUT seconds (1500 unless told). LABELS go to both.
function(halvane_tests name)
    cmake_parse_arguments(ARG "" "DIR;TIMEOUT;WHOLE_TIMEOUT;ORDERS" "LIBS;LABELS" ${ARGN})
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
    # Shared test helpers (temporary folders, debug log capture).
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/LibTavarin/Source/Foundation/tests)
    # Tests read the generated content (pictures, layout packages, fonts, sounds).
    if(TARGET content)
        add_dependencies(${name} content)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(NOT ARG_ORDERS)
        set(ARG_ORDERS 2)
    endif()
    if(NOT ARG_WHOLE_TIMEOUT)
        set(ARG_WHOLE_TIMEOUT 1500)
    endif()
    set(_each each ${ARG_LABELS})
    set(_whole whole ${ARG_LABELS})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${_each}")
    foreach(_order RANGE 1 ${ARG_ORDERS})
        add_test(NAME ${name}.order${_order} COMMAND ${name} --gtest_brief=1 --halvane_order=${_order}
                 WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}>)
        # The orders of one program run one after the other: its tests write fixed files (screenshots)
        # that two runs at once would write over each other.
        set_tests_properties(${name}.order${_order} PROPERTIES TIMEOUT ${ARG_WHOLE_TIMEOUT} LABELS "${_whole}"
                                                               RESOURCE_LOCK ${name})
    endforeach()
endfunction()
