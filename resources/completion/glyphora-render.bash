# bash completion for glyphora-render: its options, and the values of those that take a few
# known ones. Stands alone: it needs none of the bash-completion package's helpers.

_glyphora_render() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # bash splits "--layout=fi" at the "=" (COMP_WORDBREAKS): the option is then two words back.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    local values=
    case $prev in
    -o | --output | --text-file)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
    --pictures)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        return
        ;;
    --alphabet)
        local IFS=$'\n'
        mapfile -t COMPREPLY < <(compgen -W "$(command glyphora-render --list-alphabets 2>/dev/null |
            cut -f1)" -- "$cur")
        return
        ;;
    --format) values="bmp png" ;;
    --background) values="transparent" ;;
    --scale) values="1 2 3 4 5 6 7 8" ;;
    --layout) values="window fit" ;;
    --direction) values="ltr rtl ttb" ;;
    --columns | --gap) return ;;
    esac
    if [[ -n $values ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$values" -- "$cur")
        return
    fi

    if [[ $cur == -* ]]; then
        local options="-o --output --text-file --format --pictures --alphabet
            --list-alphabets --background --scale --layout
            --direction --columns --gap --proportional --check --sheet -h --help -V --version"
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    fi
}

complete -F _glyphora_render glyphora-render
