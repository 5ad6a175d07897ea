# Precompiled headers: the standard library headers the code includes most,
# compiled once and reused by every library and program; the test programs
# reuse a second one that adds GoogleTest's. Both are compiled in host
# targets of their own, with the flags every target shares.
option(RIDGEWAY_PCH "Precompile the most used standard library headers and GoogleTest's" ON)

set(RIDGEWAY_PCH_HEADERS
    <algorithm> <array> <cmath> <cstdint> <functional> <limits> <map> <memory> <optional> <span>
    <stdexcept> <string> <string_view> <unordered_map> <utility> <variant> <vector>)

function(ridgeway_pch_host name)
    set(source ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(${name} OBJECT ${source})
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# Gives `target` the standard headers precompiled, or with TESTS, those and
# GoogleTest's.
function(ridgeway_precompile target)
    if(NOT RIDGEWAY_PCH)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "TESTS" "" "")
    set(host ridgeway_pch)
    if(arg_TESTS)
        set(host ridgeway_pch_tests)
    endif()
    if(NOT TARGET ${host})
        if(arg_TESTS)
            ridgeway_pch_host(${host} ${RIDGEWAY_PCH_HEADERS} <gtest/gtest.h>)
            target_link_libraries(${host} PRIVATE GTest::gtest)
        else()
            ridgeway_pch_host(${host} ${RIDGEWAY_PCH_HEADERS})
        endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()
