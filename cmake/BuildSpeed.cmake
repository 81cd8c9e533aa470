# What keeps clean builds short as the code grows: unity batches, precompiled headers, a fast linker
# and line-table debug information in the Debug (test) build. Each can be switched off for a check.

# Unity batches: CMake compiles each target's sources a few files at a time as one translation unit,
# so the standard and GoogleTest headers are parsed, and their inline code generated, once per batch.
# Names local to a source file (anonymous namespaces, static functions) must therefore be unique
# within their target.
option(HALVANE_UNITY_BUILD "Compile each target's sources in batches of a few files" ON)
set(HALVANE_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch (0: a whole target in one)")
set(CMAKE_UNITY_BUILD ${HALVANE_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${HALVANE_UNITY_BATCH_SIZE})
if(HALVANE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC skips this check for types defined in the main source file, which no other translation unit
    # can see. In a batch every source file is an included one, so it would flag each test fixture
    # kept in an anonymous namespace, though the fixture is still confined to one translation unit.
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

# Precompiled headers, for the targets big enough to repay building them.
option(HALVANE_PCH "Precompile the heavy standard and GoogleTest headers" ON)
set(HALVANE_PCH_MIN_BATCHES 2 CACHE STRING "Fewest compile steps (batches or files) a library needs for its own precompiled header")

# Debug information: the sanitizers' reports and debuggers' backtraces need only line tables; full
# information (locals, types) makes the test build's objects several times larger and slower to
# build and link.
set(HALVANE_DEBUG_INFO lines CACHE STRING "Debug information of the Debug build: lines (-g1) or full (-g)")
set_property(CACHE HALVANE_DEBUG_INFO PROPERTY STRINGS lines full)
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND HALVANE_DEBUG_INFO STREQUAL "lines")
    add_compile_options(-g1)
endif()

# Linker: mold, else lld, else the compiler's default; a requested one that is missing falls back.
set(HALVANE_LINKER auto CACHE STRING "Linker: auto (mold, else lld, else the default), mold, lld, gold, bfd, default")
set_property(CACHE HALVANE_LINKER PROPERTY STRINGS auto mold lld gold bfd default)
if(HALVANE_LINKER STREQUAL "auto")
    set(_halvane_linkers mold lld)
elseif(HALVANE_LINKER STREQUAL "default")
    set(_halvane_linkers)
else()
    set(_halvane_linkers ${HALVANE_LINKER})
endif()
include(CheckLinkerFlag)
set(HALVANE_LINKER_USED default)
foreach(_linker ${_halvane_linkers})
    check_linker_flag(CXX "-fuse-ld=${_linker}" HALVANE_HAVE_LINKER_${_linker})
    if(HALVANE_HAVE_LINKER_${_linker})
        add_link_options(-fuse-ld=${_linker})
        set(HALVANE_LINKER_USED ${_linker})
        break()
    endif()
endforeach()
if(NOT HALVANE_LINKER MATCHES "^(auto|default)$" AND NOT HALVANE_LINKER_USED STREQUAL HALVANE_LINKER)
    message(WARNING "Linker ${HALVANE_LINKER} not found; using the compiler's default")
endif()
message(STATUS "Linker: ${HALVANE_LINKER_USED}")

# Headers most files include and that cost the most to parse; for C++ only, so a C file gets none.
set(HALVANE_PCH_HEADERS <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <set> <string>
    <string_view> <vector>)
list(TRANSFORM HALVANE_PCH_HEADERS REPLACE "^<(.*)>$" "$<$<COMPILE_LANGUAGE:CXX>:<\\1$<ANGLE-R>>")

# Macros the system headers read that some test programs get from their libraries' flags (SDL's
# _REENTRANT): every test program defines them, so that all match the header they share.
set(HALVANE_TEST_PCH_DEFINITIONS _REENTRANT)

# halvane_precompile_target(<target>): precompiled headers for one target. A test program uses the
# one every test program shares. Another target gets its own if it has enough compile steps to
# repay building it (one batch parses its headers once anyway).
function(halvane_precompile_target target)
    get_target_property(_type ${target} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        return()
    endif()
    get_target_property(_disabled ${target} DISABLE_PRECOMPILE_HEADERS)
    get_target_property(_own ${target} PRECOMPILE_HEADERS)
    get_target_property(_reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(_disabled OR _own OR _reused)
        return()
    endif()
    get_target_property(_libs ${target} LINK_LIBRARIES)
    if(TARGET halvane_test_pch AND _type STREQUAL "EXECUTABLE" AND "GTest::gtest" IN_LIST _libs)
        target_precompile_headers(${target} REUSE_FROM halvane_test_pch)
        target_compile_definitions(${target} PRIVATE ${HALVANE_TEST_PCH_DEFINITIONS})
        return()
    endif()
    get_target_property(_sources ${target} SOURCES)
    list(FILTER _sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    list(LENGTH _sources _count)
    get_target_property(_unity ${target} UNITY_BUILD)
    get_target_property(_batch ${target} UNITY_BUILD_BATCH_SIZE)
    if(NOT _unity)
        set(_steps ${_count})
    elseif(NOT _batch OR _batch LESS_EQUAL 0)
        set(_steps 1)
    else()
        math(EXPR _steps "(${_count} + ${_batch} - 1) / ${_batch}")
    endif()
    if(_steps GREATER_EQUAL HALVANE_PCH_MIN_BATCHES)
        target_precompile_headers(${target} PRIVATE ${HALVANE_PCH_HEADERS})
    endif()
endfunction()

# halvane_precompile_targets(<dir>): the above for every target of <dir> and its subfolders. Called
# once at the end of the top-level CMakeLists.txt, so that new targets get it without asking.
function(halvane_precompile_targets dir)
    if(NOT HALVANE_PCH)
        return()
    endif()
    if(HALVANE_BUILD_TESTS AND NOT TARGET halvane_test_pch)
        # The test programs are compiled with the same options, so one build of GoogleTest's and the
        # standard headers serves them all; this small program holds it.
        file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/halvane_test_pch.cpp CONTENT "int main() {\n    return 0;\n}\n")
        add_executable(halvane_test_pch EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/halvane_test_pch.cpp)
        target_compile_definitions(halvane_test_pch PRIVATE ${HALVANE_TEST_PCH_DEFINITIONS})
        target_link_libraries(halvane_test_pch PRIVATE GTest::gtest Threads::Threads)
        target_precompile_headers(halvane_test_pch PRIVATE ${HALVANE_PCH_HEADERS}
                                  "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h$<ANGLE-R>>")
    endif()
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target ${_targets})
        halvane_precompile_target(${_target})
    endforeach()
    get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_subdir ${_subdirs})
        halvane_precompile_targets(${_subdir})
    endforeach()
endfunction()

# halvane_unity_targets(<dir> <targets> <sources>): the targets of <dir> and its subfolders that are
# compiled in unity batches, and their C++ sources as absolute paths.
function(halvane_unity_targets dir targets_var sources_var)
    set(_targets_all ${${targets_var}})
    set(_sources_all ${${sources_var}})
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target ${_targets})
        get_target_property(_unity ${_target} UNITY_BUILD)
        get_target_property(_sources ${_target} SOURCES)
        if(NOT _unity OR NOT _sources)
            continue()
        endif()
        get_target_property(_source_dir ${_target} SOURCE_DIR)
        list(FILTER _sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
        list(FILTER _sources EXCLUDE REGEX "^\\$<")
        list(TRANSFORM _sources PREPEND "${_source_dir}/" REGEX "^[^/]")
        if(_sources)
            list(APPEND _targets_all ${_target})
            list(APPEND _sources_all ${_sources})
        endif()
    endforeach()
    get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_subdir ${_subdirs})
        halvane_unity_targets(${_subdir} _targets_all _sources_all)
    endforeach()
    set(${targets_var} ${_targets_all} PARENT_SCOPE)
    set(${sources_var} ${_sources_all} PARENT_SCOPE)
endfunction()

# halvane_check_unity(<dir>): runs scripts/check-unity before any unity target compiles, again only
# once a source file has changed (about a second). A file-local name that two files of a target
# define is then reported by name, with the way out, before the compiler's error from inside a
# batch, and before the batches shift so that the two files meet.
function(halvane_check_unity dir)
    if(NOT HALVANE_UNITY_BUILD)
        return()
    endif()
    halvane_unity_targets(${dir} _targets _sources)
    list(REMOVE_DUPLICATES _sources)
    set(_stamp ${CMAKE_BINARY_DIR}/check-unity.stamp)
    add_custom_command(OUTPUT ${_stamp}
                       COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-unity ${CMAKE_BINARY_DIR}
                       COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
                       DEPENDS ${_sources} ${CMAKE_SOURCE_DIR}/scripts/check-unity
                       COMMENT "Checking that file-local names are unique within each target"
                       VERBATIM)
    add_custom_target(check_unity DEPENDS ${_stamp})
    foreach(_target ${_targets})
        add_dependencies(${_target} check_unity)
    endforeach()
endfunction()
