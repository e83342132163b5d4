#!/bin/bash
# The bash completion of skirma-cli: what it offers in each place, and that it knows
# every command and option that skirma-cli --help lists.
#   completion_test.sh SKIRMA_CLI COMPLETION_FILE
set -u
cli=$1 completion=$2
source /usr/share/bash-completion/bash_completion
source "$completion"
compopt() { :; } # outside a real completion there is nothing to set

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# What completing at the end of the line offers, sorted, on one line.
offered() {
    COMP_LINE=$1 COMP_POINT=${#1}
    read -ra COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _skirma_cli skirma-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

# Every option named on a line of --help that begins with one (--find ... --goal GOAL names two).
options=$("$cli" --help | grep '^  --' | grep -o -- '--[a-z][a-z-]*' | sort -u | paste -sd ' ')
[[ -n $options ]] || fail "skirma-cli --help lists no options"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" && touch battle.txt ships.txt && mkdir logs

while IFS='|' read -r line expected; do
    got=$(offered "$line")
    [[ $got == "$expected" ]] || fail "'$line': offered '$got', expected '$expected'"
done <<EOF_CASES
skirma-cli |battle.txt logs ships.txt
skirma-cli b|battle.txt
skirma-cli --|--help --merge --version
skirma-cli battle.txt |$options
skirma-cli battle.txt --report|--report --report-csv
skirma-cli battle.txt --fight 10 --c|--clear
skirma-cli battle.txt --fight |
skirma-cli battle.txt --seed |
skirma-cli battle.txt --import s|ships.txt
skirma-cli battle.txt --save |- battle.txt logs ships.txt
skirma-cli battle.txt --detailed l|logs
skirma-cli battle.txt --sweep Zorg/Fighter/s|Zorg/Fighter/shields= Zorg/Fighter/ships=
skirma-cli battle.txt --sweep Zorg/2/|Zorg/2/cargo= Zorg/2/drive= Zorg/2/shields= Zorg/2/ships= Zorg/2/weapons=
skirma-cli battle.txt --sweep Zorg/2/ships=1..|
skirma-cli --merge |- battle.txt logs ships.txt
skirma-cli --merge all.json |battle.txt logs ships.txt
skirma-cli --merge - battle.txt s|ships.txt
skirma-cli --merge - battle.txt --|
EOF_CASES

# The options the completion knows are exactly those of --help.
known=$(printf '%s\n' "${!_skirma_cli_arguments[@]}" | sort | paste -sd ' ')
[[ $known == "$options" ]] ||
    fail "the completion knows '$known', skirma-cli --help lists '$options'" \
         "(each option is a line of _skirma_cli_arguments in cli/completion.bash)"
exit $((failures > 0))
