# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for quillot-cli: its options, the values of --case,
# --part, --sort and --lang, and folders.
_quillot_cli()
{
    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}
    case $previous in
        --case) COMPREPLY=($(compgen -W 'lower upper words first' -- "$current")); return ;;
        --part) COMPREPLY=($(compgen -W 'stem extension' -- "$current")); return ;;
        --sort) COMPREPLY=($(compgen -W 'name modified taken size listing' -- "$current")); return ;;
        --lang) COMPREPLY=($(compgen -W 'fr en' -- "$current")); return ;;
    esac
    if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W '-x --execute -a --all -i --ignore-case -e --regex -n --fields --case --part --sort --reverse
            --undo --history --json --lang --help --version --' -- "$current"))
        return
    fi
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$current"))
}
complete -F _quillot_cli quillot-cli
