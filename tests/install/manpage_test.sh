#!/bin/sh
# The manual page of skirma-cli has an entry for every command and option that
# skirma-cli --help lists, and none that it does not; both pages render without a
# warning.
#   manpage_test.sh SKIRMA_CLI MAN_FOLDER
set -u
cli=$1 man=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

options=$("$cli" --help | grep '^  --' | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "skirma-cli --help lists no options"
# An entry is a .TP followed by the option in bold: ".B \-\-clear", ".BI \-\-fight " N"".
entries=$(sed -n '/^\.TP/{n;/^\.BI\{0,1\} \\-\\-/p;}' "$man/skirma-cli.1" | sed 's/\\-/-/g' | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ "$entries" = "$options" ] ||
    fail "skirma-cli(1) has entries for: $(echo $entries); skirma-cli --help lists: $(echo $options)" \
         "(each option is a .TP entry in docs/man/skirma-cli.1.in)"

for page in skirma skirma-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man/$page.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
done
exit $((failures > 0))
