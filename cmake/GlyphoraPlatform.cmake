# Where code differs by system, a folder holds NAME_posix.cpp and NAME_win32.cpp beside its
# shared sources; GLYPHORA_PLATFORM names the one compiled for the target.
if(WIN32)
    set(GLYPHORA_PLATFORM win32)
    set(GLYPHORA_OTHER_PLATFORM posix)
else()
    set(GLYPHORA_PLATFORM posix)
    set(GLYPHORA_OTHER_PLATFORM win32)
endif()

# glyphora_platform_sources(VAR GLOB...): the files that the globs match, less those meant for
# the other system.
function(glyphora_platform_sources var)
    file(GLOB sources CONFIGURE_DEPENDS ${ARGN})
    list(FILTER sources EXCLUDE REGEX "_${GLYPHORA_OTHER_PLATFORM}\\.cpp$")
    set(${var} ${sources} PARENT_SCOPE)
endfunction()
