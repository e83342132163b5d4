#!/bin/sh
# Builds the Debian package of the build folder, checks what it holds and runs the
# programs it installs from the unpacked tree.
#   package_test.sh BUILD_FOLDER VERSION
set -eu
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
set -- "$work"/skirma_"$version"_*.deb
[ $# = 1 ] && [ -f "$1" ] || fail "no package skirma_${version}_ARCH.deb in: $(ls "$work")"
deb=$1
echo "built $(basename "$deb")"

# Every file the package must hold, and nothing outside the folders it may use.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/files"
for file in \
    /usr/bin/skirma /usr/bin/skirma-cli \
    /usr/share/applications/org.skirma.Skirma.desktop \
    /usr/share/icons/hicolor/16x16/apps/org.skirma.Skirma.png \
    /usr/share/icons/hicolor/32x32/apps/org.skirma.Skirma.png \
    /usr/share/icons/hicolor/48x48/apps/org.skirma.Skirma.png \
    /usr/share/icons/hicolor/64x64/apps/org.skirma.Skirma.png \
    /usr/share/icons/hicolor/128x128/apps/org.skirma.Skirma.png \
    /usr/share/icons/hicolor/256x256/apps/org.skirma.Skirma.png \
    /usr/share/icons/hicolor/scalable/apps/org.skirma.Skirma.svg \
    /usr/share/metainfo/org.skirma.Skirma.metainfo.xml \
    /usr/share/man/man1/skirma.1.gz /usr/share/man/man1/skirma-cli.1.gz \
    /usr/share/bash-completion/completions/skirma-cli \
    /usr/share/doc/skirma/guide.md /usr/share/doc/skirma/report.md /usr/share/doc/skirma/report.schema.json \
    /usr/share/doc/skirma/copyright /usr/share/doc/skirma/changelog.gz \
    /usr/share/skirma/examples/skirmish.txt /usr/share/skirma/examples/ships.txt; do
    grep -qx "$file" "$work/files" || fail "the package lacks $file"
done
stray=$(grep -v -E '^/usr/(bin/|share/(applications|icons/hicolor|metainfo|man/man1|bash-completion/completions|doc/skirma|skirma)/)' \
        "$work/files" | grep -v '/$' || true)
[ -z "$stray" ] || fail "files outside the package's folders: $stray"

# The libraries' packages are read from the programs; the platform plugins are named.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6charts6 qt6-qpa-plugins; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$package" ||
        fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version $(dpkg-deb -f "$deb" Version)"

# The programs as installed say the project's version (the desktop program too where
# there is no display), and skirma-cli fights a battle from the installed examples.
root=$work/root
dpkg-deb -x "$deb" "$root"
shown=$("$root/usr/bin/skirma-cli" --version)
[ "$shown" = "skirma-cli $version" ] || fail "skirma-cli --version says '$shown'"
shown=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/skirma" --version) # on a bare terminal
[ "$shown" = "skirma $version" ] || fail "skirma --version says '$shown'"
"$root/usr/bin/skirma-cli" "$root/usr/share/skirma/examples/skirmish.txt" --seed 1 --fight 20 --report-csv - \
    >"$work/report.csv" || fail "the packaged skirma-cli cannot fight the packaged example"
[ "$(wc -l <"$work/report.csv")" -gt 1 ] || fail "an empty report"

# The desktop entry and the metainfo pass their checkers.
desktop-file-validate "$root/usr/share/applications/org.skirma.Skirma.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/org.skirma.Skirma.metainfo.xml" >"$work/appstream" 2>&1 ||
    { cat "$work/appstream"; fail "appstreamcli validate"; }
# Debian's checker finds no error in the package (warnings and notes are for the report).
lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || { cat "$work/lintian"; fail "lintian"; }
echo "package checked: $(wc -l <"$work/files") entries"
