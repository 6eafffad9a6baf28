# GoogleTest for a cross-build: Debian ships its libraries for the build machine only, so the
# sources of the package googletest (/usr/src/googletest) are built with the cross compiler, under
# the names that find_package(GTest) gives (GTest::gtest, GTest::gtest_main, which its CMake
# defines), so that the tests' CMakeLists stay as they are.
set(GLYPHORA_GTEST_SOURCE_DIR /usr/src/googletest/googletest CACHE PATH
    "GoogleTest's sources, built for the target when cross-compiling")
if(NOT EXISTS ${GLYPHORA_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "A cross-build compiles GoogleTest from its sources: install the Debian "
                        "package googletest (scripts/setup.sh does)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(${GLYPHORA_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                 SYSTEM)
