# bash completion for skirma-cli                               -*- shell-script -*-

# Every command and option of skirma-cli, with what follows it: "" nothing, "number",
# "file" (a file to read), "output" (a file to write, or - for standard output),
# "sweep" (RACE/GROUP/FIELD=FROM..TO[:STEP]). A new option is a line here.
declare -gA _skirma_cli_arguments=(
    [--fight]=number
    [--battles]=number
    [--until]=number
    [--detailed]=output
    [--clear]=
    [--save]=output
    [--report]=output
    [--report-csv]=output
    [--import]=file
    [--exact]=output
    [--sweep]=sweep
    [--find]=sweep
    [--goal]=number
    [--seed]=number
    [--threads]=number
    [--help]=
    [--version]=
)

# The fields a sweep can run over.
_skirma_cli_sweep_fields="ships drive weapons shields cargo"

# A file to write, or - for standard output.
_skirma_cli_output()
{
    _filedir
    [[ -z $cur || $cur == - ]] && COMPREPLY+=(-)
}

_skirma_cli()
{
    local cur prev words cword
    # Keep RACE/GROUP/FIELD=FROM..TO:STEP one word.
    _init_completion -n =: || return

    # --merge OUT REPORT...: file names only.
    if [[ ${words[1]-} == --merge ]] && ((cword > 1)); then
        if ((cword == 2)); then
            _skirma_cli_output
        else
            _filedir
        fi
        return
    fi

    if ((cword > 1)) && [[ -n $prev ]]; then
        case ${_skirma_cli_arguments[$prev]-} in
        number)
            return
            ;;
        file)
            _filedir
            return
            ;;
        output)
            _skirma_cli_output
            return
            ;;
        sweep)
            # RACE/GROUP/ is the user's; the field follows the second slash.
            if [[ $cur == */*/* && $cur != *=* ]]; then
                local target=${cur%/*}/ field
                for field in $_skirma_cli_sweep_fields; do
                    [[ $target$field == "$cur"* ]] && COMPREPLY+=("$target$field=")
                done
                compopt -o nospace
            fi
            return
            ;;
        esac
    fi

    # First the battle file (or --help or --version alone), then commands and options.
    if ((cword > 1)); then
        COMPREPLY=($(compgen -W "${!_skirma_cli_arguments[*]}" -- "$cur"))
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--help --version --merge" -- "$cur"))
    else
        _filedir
    fi
} &&
    complete -F _skirma_cli skirma-cli
