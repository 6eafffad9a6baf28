# glyphora_install_link(LINK TARGET): installs the symbolic link LINK (a path under the install
# prefix) pointing to TARGET (another path under it), written relative so that the installed
# tree can be unpacked anywhere and still hold together.
function(glyphora_install_link link target)
    get_filename_component(link_dir ${link} DIRECTORY)
    file(RELATIVE_PATH relative /${link_dir} /${target})
    install(CODE "
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link_dir}\")
        file(CREATE_LINK \"${relative}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link}\"
             SYMBOLIC)
    ")
endfunction()

# glyphora_gzip(FILE VAR): compresses FILE at build time into FILE.gz the way Debian wants it
# (best compression, no name or time stamp inside) and puts the .gz path in VAR.
function(glyphora_gzip file var)
    add_custom_command(
        OUTPUT ${file}.gz
        COMMAND gzip -9nkf ${file}
        DEPENDS ${file}
        VERBATIM)
    set(${var} ${file}.gz PARENT_SCOPE)
endfunction()
