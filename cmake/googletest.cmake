# GoogleTest: a host build links the host's own GoogleTest libraries where they are installed
# (Debian's libgtest-dev), which a build need not compile again; a cross build, or a host without
# them, builds GoogleTest from its sources (Debian's googletest package puts them in
# /usr/src/googletest) with the compiler that builds the game.
if(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest CONFIG QUIET)
endif()
if(NOT TARGET GTest::gtest_main)
    set(TROVEL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")
    if(NOT EXISTS ${TROVEL_GTEST_SOURCE_DIR}/CMakeLists.txt)
        message(FATAL_ERROR "GoogleTest sources not found in ${TROVEL_GTEST_SOURCE_DIR}: "
                            "install Debian's googletest package or set TROVEL_GTEST_SOURCE_DIR")
    endif()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(${TROVEL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                     SYSTEM)
    # The tests' time goes to the game and to Wine, not to GoogleTest: unoptimised, it compiles
    # in far less time.
    if(NOT MSVC)
        target_compile_options(gtest PRIVATE -O0)
        target_compile_options(gtest_main PRIVATE -O0)
    endif()
endif()
include(GoogleTest)

# A GoogleTest program as CTest tests: by default the whole program as one test, its cases in an
# order GoogleTest shuffles anew each run, so that a case which leans on what another left behind
# fails. The program prints the seed of its order ("Randomizing tests' orders with a seed of N");
# GTEST_RANDOM_SEED=N in the environment of the run replays that order. With
# TROVEL_TEST_CASES_SEPARATELY on, one CTest test per case instead, each in a process of its own
# and named in CTest's own report, in a fixed order: every start of a Windows program under Wine
# costs a fraction of a second, and seconds where 32-bit Wine runs under emulation.
option(TROVEL_TEST_CASES_SEPARATELY "One CTest test per GoogleTest case, not per program" OFF)
function(trovel_add_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
    if(TROVEL_TEST_CASES_SEPARATELY)
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                             PROPERTIES ${arg_PROPERTIES})
    else()
        add_test(NAME ${target} COMMAND ${target} --gtest_shuffle)
        if(arg_PROPERTIES)
            set_tests_properties(${target} PROPERTIES ${arg_PROPERTIES})
        endif()
    endif()
endfunction()
