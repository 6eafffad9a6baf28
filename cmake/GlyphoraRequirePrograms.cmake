# glyphora_require_programs(WHAT PROGRAM:PACKAGE ...): finds each program and stops the
# configuration when any is missing, naming the Debian packages that hold them, so that tests
# that need them are never left out unnoticed. WHAT names the tests in the message. Further
# packages already known to be missing can be given in the variable GLYPHORA_MISSING_PACKAGES.
function(glyphora_require_programs what)
    set(missing_packages ${GLYPHORA_MISSING_PACKAGES})
    foreach(program_package ${ARGN})
        string(REPLACE ":" ";" pair ${program_package})
        list(GET pair 0 program)
        list(GET pair 1 package)
        find_program(GLYPHORA_PROGRAM_${program} ${program})
        if(NOT GLYPHORA_PROGRAM_${program})
            list(APPEND missing_packages ${package})
        endif()
    endforeach()
    if(missing_packages)
        list(REMOVE_DUPLICATES missing_packages)
        list(JOIN missing_packages " " missing_packages)
        message(FATAL_ERROR "${what} need programs that are missing; install the Debian packages: "
                            "${missing_packages} (scripts/setup.sh does), or configure with "
                            "-DGLYPHORA_BUILD_TESTS=OFF")
    endif()
endfunction()
