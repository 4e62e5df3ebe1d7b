#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder (DESTDIR) and checks the tree, runs
# the desktop entry and AppStream validators on the installed files, then
# builds the Debian package and checks its contents and dependencies.
#   check-install.sh BUILD_DIR APP_ID VERSION CHART_MODULE
# CHART_MODULE: where the Progress window's chart module goes, under the prefix.
set -euo pipefail

build="$1" app_id="$2" version="$3" chart_module="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

echo "== install into $stage/usr"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
usr="$stage/usr"

# The whole tree, and nothing else: no test programs, no build-time tools.
expected=(
    bin/fretlark-synth
    "$chart_module"
    "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$app_id.svg"
    share/man/man1/fretlark-synth.1.gz
    share/doc/fretlark-synth/LICENSE
    share/doc/fretlark-synth/README.md
    share/doc/fretlark-synth/copyright
)
icon_sizes=(16 22 24 32 48 64 128 256 512)
for size in "${icon_sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$usr" && find . -type f -printf '%P\n' | sort) \
    || fail "the installed tree differs from the expected one (< expected, > installed)"

[[ -x "$usr/bin/fretlark-synth" ]] || fail "the program is not executable"
# Qt Charts (and the OpenGL it brings) is loaded with the chart's module, only
# when the Progress window is first made: the program itself does not need it.
needed="$(readelf -d "$usr/bin/fretlark-synth" | grep NEEDED)"
grep -Eq "Qt6(Charts|OpenGL)" <<<"$needed" && fail "the program needs Qt Charts or OpenGL at start-up"
readelf -d "$usr/$chart_module" | grep -q "NEEDED.*libQt6Charts" \
    || fail "the chart module does not name Qt Charts, so the package would not depend on it"
for size in "${icon_sizes[@]}"; do
    png="$usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [[ -f "$png" ]] || continue
    file -b "$png" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" \
        || fail "$png is not a ${size}x$size RGBA PNG: $(file -b "$png")"
done
cmp -s "$usr/share/doc/fretlark-synth/LICENSE" /usr/share/common-licenses/GPL-3 \
    || fail "LICENSE is not the GNU GPL version 3"

echo "== desktop entry"
desktop="$usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ "$(entry Exec)" == fretlark-synth* && -x "$usr/bin/$(entry Exec | cut -d' ' -f1)" ]] \
    || fail "Exec= does not name the installed program"
[[ "$(entry Icon)" == "$app_id" ]] || fail "Icon= is not the application id"
[[ "$(entry Categories)" == "AudioVideo;Audio;Music;Education;" ]] || fail "Categories= is $(entry Categories)"
[[ -n "$(entry Keywords)" ]] || fail "the desktop entry has no Keywords="
[[ -n "$(entry StartupWMClass)" ]] || fail "the desktop entry has no StartupWMClass="

echo "== AppStream metainfo"
metainfo="$usr/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects $metainfo"
# The tree as a software centre sees it: metainfo, desktop entry and icon together.
appstreamcli validate-tree --no-net "$usr/.." || fail "appstreamcli rejects the installed tree"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

echo "== manual page"
# Warnings of the formatter are faults of the page (bad macros, broken lines).
warnings="$(zcat "$usr/share/man/man1/fretlark-synth.1.gz" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>&1)"
[[ -z "$warnings" ]] || fail "groff warns about the manual page: $warnings"
page="$(zcat "$usr/share/man/man1/fretlark-synth.1.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -P -cbou 2>/dev/null)"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT; do
    grep -q "^$section" <<<"$page" || fail "the manual page has no $section section"
done
for option in --help --version --list-outputs --output --soundfont --audio-driver; do
    grep -q -- "$option" <<<"$page" || fail "the manual page does not describe $option"
done

echo "== Debian package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
debs=("$work"/package/fretlark-synth_"$version"_*.deb)
deb="${debs[0]}"
[[ -f "$deb" ]] || { fail "cpack made no fretlark-synth_$version package"; exit 1; }
echo "$(basename "$deb"):"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends Section
dpkg-deb -c "$deb"
diff <(printf './usr/%s\n' "${expected[@]}" | sort) \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort) \
    || fail "the package's files differ from the installed tree (< expected, > packaged)"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libqt6widgets6 libqt6svg6 libqt6sql6 libqt6charts6 libfluidsynth3 librtmidi6 libc6 qt6-qpa-plugins \
    libqt6sql6-sqlite; do
    grep -q "\b$library\b" <<<"$depends" || fail "the package does not depend on $library"
done
grep -q fluid-soundfont-gm <<<"$(dpkg-deb -f "$deb" Recommends)" \
    || fail "the package does not recommend fluid-soundfont-gm"
# The same checks dpkg makes before it installs a package.
dpkg-deb --info "$deb" >/dev/null || fail "dpkg-deb cannot read the package"

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all install checks passed"
