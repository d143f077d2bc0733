#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Windows installer Skeinwell-VERSION-x64.msi with wixl from Skeinwell.wxs, in OUTDIR
# beside the program and the screensaver it carries. Those two are copied there and signed
# before they go in, and the package after, when SKEINWELL_SIGN_PFX names a certificate
# (scripts/sign-windows.sh); OUTDIR then holds what a release publishes.
#   installer/make-msi.sh VERSION HELP_URL PROGRAM.exe SCREENSAVER.scr OUTDIR
set -euo pipefail
(($# == 5)) || {
    echo "usage: make-msi.sh VERSION HELP_URL PROGRAM.exe SCREENSAVER.scr OUTDIR" >&2
    exit 2
}
version=$1 help_url=$2
program=$(realpath "$3") screensaver=$(realpath "$4") outdir=$(realpath -m "$5")
here=$(cd "$(dirname "$0")" && pwd)
sign=$here/../scripts/sign-windows.sh
msi=Skeinwell-$version-x64.msi

# Windows Installer reads only three fields, each with its limit.
if ! [[ $version =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)$ ]] || ((BASH_REMATCH[1] > 255)) ||
    ((BASH_REMATCH[2] > 255)) || ((BASH_REMATCH[3] > 65535)); then
    echo "make-msi: version $version is not MAJOR.MINOR.BUILD within 255.255.65535" >&2
    exit 1
fi

# A certificate named relative to the folder the build was started from, before leaving it.
if [[ -n "${SKEINWELL_SIGN_PFX:-}" ]]; then
    SKEINWELL_SIGN_PFX=$(realpath -m -- "$SKEINWELL_SIGN_PFX")
    export SKEINWELL_SIGN_PFX
fi

mkdir -p "$outdir/msi-files"
cd "$outdir"
# A run that fails leaves none of the three, so that nobody publishes an unsigned or stale one.
made=
trap '[[ -n $made ]] || rm -f skeinwell.exe skeinwell.scr "$msi" "$msi.part"' EXIT
rm -f "$msi"
install -m 755 "$program" skeinwell.exe
install -m 755 "$screensaver" skeinwell.scr
# The texts in Windows' line ends, for Notepad and the like.
sed 's/$/\r/' "$here/../LICENSE" >msi-files/LICENSE.txt
sed -e "s|@VERSION@|$version|g" -e "s|@HOMEPAGE@|$help_url|g" -e 's/$/\r/' \
    "$here/README.txt.in" >msi-files/README.txt
cp "$here/../shell/common/resources/Icon.ico" msi-files/Skeinwell.ico

if [[ -n "${SKEINWELL_SIGN_PFX:-}" ]]; then
    bash "$sign" skeinwell.exe skeinwell.scr
else
    echo "make-msi: no certificate (SKEINWELL_SIGN_PFX is not set): skeinwell.exe," \
        "skeinwell.scr and $msi left unsigned"
fi

# One product code for each version, the same whenever that version is built: a rebuilt
# package of an installed version is then the same product, never a second entry beside it.
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$here/Skeinwell.wxs")
product_code=$(uuidgen --sha1 --namespace "$upgrade_code" --name "$version" | tr a-f A-F)

# The package's own code, which Windows Installer takes to name these very bytes: from the
# version, the help link and every file that goes in, so that the same package gets the same
# code, and another one another. Its times, and the times of the files in its cabinet, are
# SOURCE_DATE_EPOCH's or the last commit's (without either, the newest source file's).
contents=$(for file in skeinwell.exe skeinwell.scr msi-files/* "$here/Skeinwell.wxs"; do
    sha256sum <"$file"
done | sha256sum | cut -d' ' -f1)
package_code=$(uuidgen --sha1 --namespace "$upgrade_code" \
    --name "package $version $help_url $contents" | tr a-f A-F)
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || true)}
[[ -n $epoch ]] || epoch=$(stat -c %Y "$here/Skeinwell.wxs" "$here/README.txt.in" \
    "$here/../LICENSE" | sort -n | tail -n1)
[[ $epoch =~ ^[0-9]+$ ]] || {
    echo "make-msi: SOURCE_DATE_EPOCH is $epoch, not a number of seconds" >&2
    exit 1
}
touch -d "@$epoch" skeinwell.exe skeinwell.scr msi-files/*

# wixl finds the files by names relative to the working directory. The cabinet's times are
# local times: the same zone for every build.
TZ=UTC wixl -a x64 -o "$msi.part" \
    -D Version="$version" -D ProductCode="$product_code" -D HelpLink="$help_url" \
    -D ProgramFile=skeinwell.exe -D ScreensaverFile=skeinwell.scr \
    -D LicenseFile=msi-files/LICENSE.txt -D ReadmeFile=msi-files/README.txt \
    -D IconFile=msi-files/Skeinwell.ico \
    "$here/Skeinwell.wxs"
/usr/bin/python3 "$here/stamp-package.py" "$msi.part" "$package_code" "$epoch"
mv -f "$msi.part" "$msi"
[[ -z "${SKEINWELL_SIGN_PFX:-}" ]] || bash "$sign" "$msi"
made=yes
echo "make-msi: $outdir/$msi, $(stat -c %s "$msi") bytes"
