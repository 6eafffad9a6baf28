# Where code differs by platform, a folder holds the shared sources and, in a subfolder named for
# the platform, the sources of each: posix/ or win32/ for the operating system's calls, qt/ or
# win32/ for the window system's. glyphora_sources is the one way a target picks them, and
# glyphora_platform_headers the one way a shared header reaches a platform's own.
if(WIN32)
    set(GLYPHORA_PLATFORM win32)
else()
    set(GLYPHORA_PLATFORM posix)
endif()

# glyphora_sources(VAR DIR [WINDOW_SYSTEM] [PATTERN...]): the files in DIR that the patterns
# match (*.cpp when none is given) and those in DIR's subfolder for the target's operating
# system, or for its window system (GLYPHORA_TOOLKIT) with WINDOW_SYSTEM.
function(glyphora_sources var dir)
    cmake_parse_arguments(PARSE_ARGV 2 arg "WINDOW_SYSTEM" "" "")
    set(platform ${GLYPHORA_PLATFORM})
    if(arg_WINDOW_SYSTEM)
        set(platform ${GLYPHORA_TOOLKIT})
    endif()
    set(patterns ${arg_UNPARSED_ARGUMENTS})
    if(NOT patterns)
        set(patterns *.cpp)
    endif()
    set(globs)
    foreach(pattern IN LISTS patterns)
        list(APPEND globs ${dir}/${pattern} ${dir}/${platform}/${pattern})
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${globs})
    set(${var} ${sources} PARENT_SCOPE)
endfunction()

# glyphora_platform_headers(TARGET DIR): a header of the shared part that includes a header of
# the platform's own by its bare name finds it in DIR's subfolder for the operating system, the
# same subfolder glyphora_sources picks the sources from.
function(glyphora_platform_headers target dir)
    target_include_directories(${target} PUBLIC ${dir}/${GLYPHORA_PLATFORM})
endfunction()

# glyphora_host_tool(VAR NAME SUBDIR PURPOSE): in a cross-build, which cannot run the target's
# programs, the build machine's generator NAME, found in the build folder
# GLYPHORA_HOST_TOOLS_DIR under SUBDIR. PURPOSE says what the build needs it for.
function(glyphora_host_tool var name subdir purpose)
    find_program(tool ${name} PATHS ${GLYPHORA_HOST_TOOLS_DIR}/${subdir} NO_DEFAULT_PATH NO_CACHE)
    if(NOT tool)
        message(FATAL_ERROR "A cross-build ${purpose} with the build machine's ${name}: set "
                            "GLYPHORA_HOST_TOOLS_DIR to a build folder that has built it "
                            "(scripts/build-windows.sh does)")
    endif()
    set(${var} ${tool} PARENT_SCOPE)
endfunction()
