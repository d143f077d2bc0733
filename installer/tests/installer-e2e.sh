#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer under Wine, each case in a fresh Wine prefix of its own (a copy of one
# made once), and the signing script on its own. One case a run:
#   installer-e2e.sh CASE MSI VERSION HELP_URL PROGRAM.exe SCREENSAVER.scr PROBE.exe TEMPLATE
#   CASE: install | upgrade | downgrade | uninstall | custom-folder | signing | sign-script |
#         reproducible
# PROGRAM and SCREENSAVER are what MSI carries; the cases that need another package (a newer
# version, a signed one) make it from them with make-msi.sh.
set -euo pipefail
case_name=$1 msi=$2 version=$3 help_url=$4 program=$5 screensaver=$6 probe=$7 template=$8
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
wine_run=$root/scripts/wine-run.sh
source "$root/scripts/test-lib.sh"

work=$(mktemp -d)
prefix=$work/prefix
cleanup() {
    if [[ -d "$prefix" ]]; then
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
        WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
    fi
    rm -rf "$work"
}
at_exit cleanup

product_name=Skeinwell
publisher="The Skeinwell developers"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
installed_dir="$prefix/drive_c/Program Files/Skeinwell"
installed_scr="$prefix/drive_c/windows/system32/skeinwell.scr"
next_version=${version%.*}.$((${version##*.} + 1))

# Wine in this case's prefix, with its lines' CRs dropped.
w() { "$wine_run" "$prefix" "$@" | tr -d '\r'; }
fresh_prefix() {
    "$wine_run" "$template" --init
    cp -a "$template" "$prefix"
}
# The Windows path of a file: C: is the prefix's drive_c, Z: the whole Linux tree.
windows_path() {
    local path
    path=$(realpath -m "$1")
    if [[ $path == "$prefix/drive_c/"* ]]; then
        path="C:/${path#"$prefix/drive_c/"}"
    else
        path="Z:$path"
    fi
    echo "${path//\//\\}"
}
# And back: the Linux path of a Windows one on C:.
linux_path() {
    local path=${1//\\//}
    echo "$prefix/drive_c/${path#[Cc]:/}"
}
msiexec() { # msiexec OPTION PACKAGE [OPTIONS...]: its status reaches us as its low byte
    local option=$1 package=$2
    shift 2
    w msiexec "$option" "$(windows_path "$package")" "$@"
}
# What a package says of itself.
msi_property() {
    msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name {print $2}'
}
# reg_value KEY NAME VIEW: the value, in the registry's 32- or 64-bit view.
reg_value() {
    w reg query "$1" /v "$2" "/reg:$3" 2>/dev/null | sed -n "s/^    $2    REG_[A-Z_]*    //p"
}
# Every entry in Add/Remove Programs named Skeinwell, in either view of the registry.
entries() {
    local view
    for view in 64 32; do
        w reg query "$uninstall_key" /s "/reg:$view" 2>/dev/null |
            grep -c "^    DisplayName    REG_SZ    $product_name\$" || true
    done | awk '{ sum += $1 } END { print sum }'
}
# Whether osslsigncode takes FILE to be signed by the test's certificate.
verify() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1; }
# Makes the package of another VERSION from the same files (or from another PROGRAM) into DIR,
# unsigned.
make_msi() { # make_msi VERSION DIR [PROGRAM]
    env -u SKEINWELL_SIGN_PFX bash "$root/installer/make-msi.sh" "$1" "$help_url" \
        "${3:-$program}" "$screensaver" "$2" >/dev/null
    echo "$2/Skeinwell-$1-x64.msi"
}
# An X server for the windows. Wine's session, started without one for msiexec /qn, cannot
# show any: a new one starts with the first program after this.
start_session() {
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
    start_xsession
}
# Starts a program in the prefix and waits for its window; sets pid and window.
start_windowed() { # start_windowed TITLE PROGRAM [ARGUMENTS...]
    local title=$1
    shift
    "$wine_run" "$prefix" "$@" >"$work/program.log" 2>&1 &
    pid=$!
    window=$(wait_for_window "$title" 60) || {
        echo "--- its output"
        cat "$work/program.log"
        return 1
    }
}
# A program run from where the installer put it opens its window and closes with status 0.
check_runs() { # check_runs WINDOWS_PATH
    if start_windowed Skeinwell "$1"; then
        check "$1 opens its window" true
        close_window Skeinwell "$pid"
    else
        check "$1 opens its window" false
    fi
}
# Each shortcut named Skeinwell in the prefix, wherever it is.
shortcuts() { find "$prefix/drive_c" -iname 'Skeinwell.lnk'; }
in_start_menu_programs() {
    # Wine 8 puts a per-machine package's shortcuts in the user's Start menu, where Windows
    # puts them in the common one: either will do.
    local programs='Microsoft/Windows/Start Menu/Programs'
    [[ $1 == "$prefix/drive_c/users/"*"/AppData/Roaming/$programs/Skeinwell.lnk" ||
        $1 == "$prefix/drive_c/ProgramData/$programs/Skeinwell.lnk" ]]
}
same_text() { [[ "${1,,}" == "${2,,}" ]]; } # Windows' paths: any case
# The installer's own keys name a product by its GUID with the digits of each part reversed,
# and those of each byte of the last two.
packed_guid() {
    local guid=${1//[\{\}-]/} i
    rev <<<"${guid:0:8}" | tr -d '\n'
    rev <<<"${guid:8:4}" | tr -d '\n'
    rev <<<"${guid:12:4}" | tr -d '\n'
    for ((i = 16; i < 32; i += 2)); do
        rev <<<"${guid:i:2}" | tr -d '\n'
    done
    echo
}
products_key='HKLM\Software\Classes\Installer\Products'
# Mentions of Skeinwell or of the product anywhere in the machine's and the user's registry.
registry_mentions() {
    local code=$1
    {
        w reg query 'HKLM\Software' /s 2>/dev/null
        w reg query 'HKCU\Software' /s 2>/dev/null
    } | grep -i -e skeinwell -e "${code//[\{\}]/}" -e "$(packed_guid "$code")" || true
}

# The package installed quietly, and where everything went.
check_installed() { # check_installed PACKAGE VERSION
    local package=$1 expected_version=$2 code key
    code=$(msi_property "$package" ProductCode)
    key="$uninstall_key\\$code"
    check "Add/Remove Programs has one entry" test "$(entries)" = 1
    check "the entry is in the registry's 64-bit view" \
        test "$(reg_value "$key" DisplayName 64)" = "$product_name"
    check "the entry is not in the 32-bit view" test -z "$(reg_value "$key" DisplayName 32)"
    check "its DisplayVersion is $expected_version" \
        test "$(reg_value "$key" DisplayVersion 64)" = "$expected_version"
    check "its Publisher is $publisher" test "$(reg_value "$key" Publisher 64)" = "$publisher"
    check "its HelpLink is $help_url" test "$(reg_value "$key" HelpLink 64)" = "$help_url"
    check "the program is the package's" cmp -s "$installed_dir/skeinwell.exe" "$program"
    check "the screensaver is the package's, in the 64-bit system folder" \
        cmp -s "$installed_scr" "$screensaver"
    check "nothing went to the 32-bit system folder" \
        test ! -e "$prefix/drive_c/windows/syswow64/skeinwell.scr"
}

case $case_name in
install)
    fresh_prefix
    settings_before=$(w reg query 'HKCU\Control Panel\Desktop' /s)
    status=0
    msiexec /i "$msi" /qn || status=$?
    check "msiexec /i /qn ends with status 0 (was $status)" test "$status" = 0
    check_installed "$msi" "$version"
    packed=$(packed_guid "$(msi_property "$msi" ProductCode)")
    check "the product is registered for the machine" \
        test "$(reg_value "$products_key\\$packed" ProductName 64)" = "$product_name"
    check "and not for the user" test -z "$(reg_value \
        "HKCU\\Software\\Microsoft\\Installer\\Products\\$packed" ProductName 64)"
    icon=$(reg_value "$products_key\\$packed" ProductIcon 64)
    check "the entry has the icon ($icon)" \
        cmp -s "$(linux_path "$icon")" "$root/shell/common/resources/Icon.ico"
    for file in LICENSE.txt README.txt; do
        check "$file is in Program Files\\Skeinwell, with Windows' line ends" \
            grep -q $'\r$' "$installed_dir/$file"
    done
    check "README.txt names version $version" \
        grep -q "^Skeinwell $version" "$installed_dir/README.txt"
    check "the user's desktop settings are as they were (no screensaver chosen)" \
        test "$(w reg query 'HKCU\Control Panel\Desktop' /s)" = "$settings_before"

    mapfile -t links < <(shortcuts)
    check "there is one shortcut named Skeinwell" test "${#links[@]}" = 1
    check "it is in the Start menu's Programs folder" in_start_menu_programs "${links[0]:-}"
    link=$(w "$probe" link "$(windows_path "${links[0]:-/none}")" || true)
    echo "$link"
    target=$(value target "$link")
    check "it points at the installed program" \
        same_text "$target" 'C:\Program Files\Skeinwell\skeinwell.exe'
    icon=$(value icon "$link")
    icon=${icon%,0}
    check "it has the icon" cmp -s "$(linux_path "$icon")" "$root/shell/common/resources/Icon.ico"

    start_session
    # `wine start` on a shortcut returns at once: the shortcut's target is started instead.
    check_runs "$target"
    if start_windowed Skeinwell 'C:\windows\system32\skeinwell.scr' /c; then
        dialog=$(w "$probe" dialog Skeinwell || true)
        echo "$dialog"
        check "skeinwell.scr /c shows a message box" grep -qx 'class=#32770' <<<"$dialog"
        xdotool windowactivate --sync "$window" key Return 2>/dev/null || true
        status=0
        wait_for_exit "$pid" 10 || status=$?
        check "Return closes it with status 0 (was $status)" test "$status" = 0
    else
        check "skeinwell.scr /c shows a window" false
    fi
    ;;
upgrade)
    fresh_prefix
    msiexec /i "$msi" /qn
    next=$(make_msi "$next_version" "$work/next")
    status=0
    msiexec /i "$next" /qn || status=$?
    check "installing $next_version over $version ends with status 0 (was $status)" \
        test "$status" = 0
    check_installed "$next" "$next_version"
    check "the entry of $version is gone" test -z "$(reg_value \
        "$uninstall_key\\$(msi_property "$msi" ProductCode)" DisplayName 64)"
    check "the shortcut is there once" test "$(shortcuts | wc -l)" = 1
    # The same version built again is the same product: Windows refuses it as installed
    # already, Wine installs it again; either way, there is one entry.
    again=$(make_msi "$next_version" "$work/again")
    check "a rebuilt package keeps the product code" test "$(msi_property "$again" \
        ProductCode)" = "$(msi_property "$next" ProductCode)"
    msiexec /i "$again" /qn || true
    check "installing it again leaves one entry" test "$(entries)" = 1
    ;;
downgrade)
    fresh_prefix
    next=$(make_msi "$next_version" "$work/next")
    msiexec /i "$next" /qn
    status=0
    msiexec /i "$msi" /qn || status=$?
    # 1603, "fatal error during installation", as its low byte.
    check "installing $version over $next_version quietly fails with 1603 (was $status)" \
        test "$status" = 67
    start_session
    if start_windowed 'Install Failed' msiexec /i "$(windows_path "$msi")" /qb; then
        dialog=$(w "$probe" dialog 'Install Failed' || true)
        echo "$dialog"
        check "with a progress bar, it says why" grep -q \
            "^text=A newer version of Skeinwell is already installed" <<<"$dialog"
        xdotool windowactivate --sync "$window" key Return 2>/dev/null || true
        status=0
        wait_for_exit "$pid" 20 || status=$?
        check "and fails with 1603 once it is read (was $status)" test "$status" = 67
    else
        check "installing $version over $next_version shows a message" false
    fi
    check "there is still one entry" test "$(entries)" = 1
    check "it is still $next_version" test "$(reg_value \
        "$uninstall_key\\$(msi_property "$next" ProductCode)" DisplayVersion 64)" = "$next_version"
    check "the program is still there" test -f "$installed_dir/skeinwell.exe"
    ;;
uninstall)
    fresh_prefix
    # Windows Installer's own folder for the packages it keeps stays, empty.
    files() { find "$prefix/drive_c" | grep -vx "$prefix/drive_c/windows/Installer" | sort; }
    code=$(msi_property "$msi" ProductCode)
    files >"$work/before"
    check "before, the registry knows nothing of Skeinwell" test -z "$(registry_mentions "$code")"
    msiexec /i "$msi" /qn
    check "it was installed" test -f "$installed_dir/skeinwell.exe"
    status=0
    msiexec /x "$msi" /qn || status=$?
    check "msiexec /x /qn ends with status 0 (was $status)" test "$status" = 0
    files >"$work/after"
    check "every file and folder it made is gone" diff "$work/before" "$work/after"
    check "the shortcut is gone" test -z "$(shortcuts)"
    check "no entry is left" test "$(entries)" = 0
    mentions=$(registry_mentions "$code")
    echo "$mentions"
    check "no key or value of Skeinwell or its product is left" test -z "$mentions"
    ;;
custom-folder)
    # A folder chosen at the first install: the upgrade and the uninstall find it again.
    fresh_prefix
    files() { find "$prefix/drive_c" | grep -vx "$prefix/drive_c/windows/Installer" | sort; }
    files >"$work/before"
    custom='C:\Custom Dir\Skeinwell'
    custom_dir=$(linux_path "$custom")
    status=0
    msiexec /i "$msi" /qn "INSTALLDIR=$custom" || status=$?
    check "msiexec /i /qn INSTALLDIR=\"$custom\" ends with status 0 (was $status)" \
        test "$status" = 0
    check "the program, the licence and the README are in $custom" \
        test -f "$custom_dir/skeinwell.exe" -a -f "$custom_dir/LICENSE.txt" -a \
        -f "$custom_dir/README.txt"
    check "nothing went to Program Files" test ! -e "$installed_dir"
    check "the registry remembers the folder" same_text \
        "$(reg_value 'HKLM\Software\Skeinwell' InstallDir 64)" "$custom\\"
    next=$(make_msi "$next_version" "$work/next")
    status=0
    msiexec /i "$next" /qn || status=$?
    check "$next_version installs over it with status 0 (was $status)" test "$status" = 0
    check "into the same folder" grep -q "^Skeinwell $next_version" "$custom_dir/README.txt"
    check "and still nothing into Program Files" test ! -e "$installed_dir"
    check "with one entry" test "$(entries)" = 1
    status=0
    msiexec /x "$next" /qn || status=$?
    check "msiexec /x /qn ends with status 0 (was $status)" test "$status" = 0
    check "the folder is gone, with its files" test ! -e "$custom_dir"
    # The folder above it, which the package does not know, stays as Windows Installer leaves
    # it: empty.
    parent=$(dirname "$custom_dir")
    files | grep -vxF "$parent" >"$work/after"
    check "every file and folder it made is gone, and only an empty folder is left above" \
        bash -c 'diff "$1" "$2" && test -z "$(ls -A "$3")"' _ "$work/before" "$work/after" "$parent"
    check "no entry is left" test "$(entries)" = 0
    mentions=$(registry_mentions "$(msi_property "$next" ProductCode)")
    echo "$mentions"
    check "no key or value of Skeinwell or its product is left" test -z "$mentions"
    ;;
signing)
    # A throw-away certificate for code signing, as a release's would be.
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Skeinwell test signing" \
        -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" \
        2>/dev/null
    printf 'throw-away\n' >"$work/password"
    openssl pkcs12 -export -in "$work/cert.pem" -inkey "$work/key.pem" \
        -passout "file:$work/password" -out "$work/signing.pfx"
    # A wrong password fails the package, naming the certificate, and leaves nothing to publish.
    status=0
    SKEINWELL_SIGN_PFX=$work/signing.pfx SKEINWELL_SIGN_PASSWORD=wrong \
        bash "$root/installer/make-msi.sh" "$version" "$help_url" "$program" "$screensaver" \
        "$work/refused" >"$work/make.log" 2>&1 || status=$?
    check "with a wrong password, making the package fails (status $status)" test "$status" != 0
    check "and says so in one line naming the certificate" grep -qx \
        "sign-windows: cannot open the certificate $work/signing.pfx: .*" "$work/make.log"
    check "leaving no program, screensaver or package" \
        test -z "$(find "$work/refused" -maxdepth 1 -type f)"
    # The certificate named relative to the folder the build starts in.
    status=0
    mkdir -p "$work/started/here"
    (cd "$work/started/here" && SKEINWELL_SIGN_PFX=../../signing.pfx \
        SKEINWELL_SIGN_PASSWORD=throw-away bash "$root/installer/make-msi.sh" "$version" \
        "$help_url" "$program" "$screensaver" "$work/signed") >"$work/make.log" 2>&1 ||
        status=$?
    cat "$work/make.log"
    check "the package is made, signed, with a certificate named ../../signing.pfx" \
        test "$status" = 0
    signed_msi=$work/signed/Skeinwell-$version-x64.msi
    for file in skeinwell.exe skeinwell.scr "${signed_msi##*/}"; do
        check "osslsigncode verify accepts $file" verify "$work/signed/$file"
    done
    check "and refuses the unsigned program" bash -c "! osslsigncode verify -CAfile \
        '$work/cert.pem' -in '$program' >/dev/null 2>&1"

    fresh_prefix
    status=0
    msiexec /i "$signed_msi" /qn || status=$?
    check "the signed package installs with status 0 (was $status)" test "$status" = 0
    check "the installed program is signed" verify "$installed_dir/skeinwell.exe"
    check "the installed screensaver is signed" verify "$installed_scr"
    start_session
    check_runs 'C:\Program Files\Skeinwell\skeinwell.exe'
    ;;
sign-script)
    sign=$root/scripts/sign-windows.sh
    password="s3cret-$RANDOM$RANDOM"
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Skeinwell test signing" \
        -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" \
        2>/dev/null
    printf '%s\n' "$password" >"$work/password"
    openssl pkcs12 -export -in "$work/cert.pem" -inkey "$work/key.pem" \
        -passout "file:$work/password" -out "$work/signing.pfx"
    openssl pkcs12 -export -in "$work/cert.pem" -inkey "$work/key.pem" -passout pass: \
        -out "$work/no-password.pfx"
    openssl pkcs12 -export -nokeys -in "$work/cert.pem" -passout "file:$work/password" \
        -out "$work/no-key.pfx"
    # A time-stamp server of our own, with its own throw-away certificate; and an address where
    # none answers.
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Skeinwell test time stamps" \
        -addext basicConstraints=critical,CA:FALSE -addext keyUsage=critical,digitalSignature \
        -addext extendedKeyUsage=critical,timeStamping -keyout "$work/tsa-key.pem" \
        -out "$work/tsa.pem" 2>/dev/null
    python3 "$here/timestamp_server.py" "$work/tsa.pem" "$work/tsa-key.pem" >"$work/tsa-port" \
        2>"$work/tsa.log" &
    tsa_pid=$!
    at_exit "kill $tsa_pid 2>/dev/null || true; wait $tsa_pid 2>/dev/null || true"
    wait_for_start "the time-stamp server" "$tsa_pid" "$work/tsa.log" test -s "$work/tsa-port"
    tsa_url=http://127.0.0.1:$(cat "$work/tsa-port")/
    closed_url=http://127.0.0.1:1/
    # And one that takes the connection and never answers.
    python3 "$here/timestamp_server.py" --silent >"$work/silent.out" 2>"$work/silent.log" &
    silent_pid=$!
    at_exit "kill $silent_pid 2>/dev/null || true; wait $silent_pid 2>/dev/null || true"
    wait_for_start "the silent time-stamp server" "$silent_pid" "$work/silent.log" \
        test -s "$work/silent.out"
    silent_url=http://127.0.0.1:$(head -n1 "$work/silent.out")/
    # A few seconds for each time-stamp request, so that the silent server costs little time.
    export SKEINWELL_SIGN_TIMESTAMP_SECONDS=4
    # Every command line the script runs, to look for the password in.
    mkdir "$work/bin" "$work/tmp" "$work/target"
    for tool in osslsigncode openssl; do
        printf '#!/bin/sh\necho $$ >>"%s/%s-pids"\nprintf "%%s\\n" "$0 $*" >>"%s/command-lines"\nexec %s "$@"\n' \
            "$work" "$tool" "$work" "$(command -v $tool)" >"$work/bin/$tool"
        chmod +x "$work/bin/$tool"
    done
    target=$work/target/skeinwell.exe
    # case: what | certificate | password | time-stamp server | status | what the one line says
    while IFS='|' read -r what pfx pass tsa expected_status says; do
        install -m 755 "$program" "$target"
        tsa=${tsa/@tsa@/$tsa_url}
        tsa=${tsa/@closed@/$closed_url}
        tsa=${tsa/@silent@/$silent_url}
        status=0
        env -u SKEINWELL_SIGN_PFX -u SKEINWELL_SIGN_PASSWORD -u SKEINWELL_SIGN_TIMESTAMP_URL \
            PATH="$work/bin:$PATH" TMPDIR="$work/tmp" \
            ${pfx:+SKEINWELL_SIGN_PFX="$work/$pfx"} \
            ${pass:+SKEINWELL_SIGN_PASSWORD="${pass/@password@/$password}"} \
            ${tsa:+SKEINWELL_SIGN_TIMESTAMP_URL="$tsa"} \
            bash "$sign" "$target" >"$work/out" 2>&1 || status=$?
        CHECK_PREFIX="$what: "
        check "status $expected_status (was $status)" test "$status" = "$expected_status"
        check "one line, that says '$says'" test "$(wc -l <"$work/out")" = 1 -a \
            -n "$(grep -F -- "$(sed -e "s|@dir@|$work|" -e "s|@silent@|$silent_url|" <<<"$says")" \
                "$work/out")"
        cat "$work/out"
        if [[ $expected_status == 0 && -n $pfx ]]; then
            check "the file is signed" verify "$target"
            # verify accepts a signature whose time stamp it cannot check, as one without.
            if [[ -n $tsa ]]; then
                check "the signature carries the server's time stamp" bash -c "osslsigncode \
                    verify -CAfile '$work/cert.pem' -TSA-CAfile '$work/tsa.pem' -in '$target' |
                    grep -qx 'Timestamp Server Signature verification: ok'"
            fi
        else
            check "the file is as it was" cmp -s "$target" "$program"
        fi
        check "nothing is left beside it or in TMPDIR" \
            test -z "$(ls -A "$work/tmp")" -a "$(ls -A "$work/target")" = skeinwell.exe
        CHECK_PREFIX=
    done <<EOF
no certificate||||0|left unsigned
a missing certificate|missing.pfx|@password@||1|cannot read the certificate @dir@/missing.pfx
a certificate file that is not PKCS#12|cert.pem|@password@||1|cannot open the certificate @dir@/cert.pem
a wrong password|signing.pfx|wrong||1|cannot open the certificate @dir@/signing.pfx
no password for a certificate that has one|signing.pfx|||1|cannot open the certificate @dir@/signing.pfx
the right password|signing.pfx|@password@||0|signed @dir@/target/skeinwell.exe
no password for a certificate without one|no-password.pfx|||0|signed @dir@/target/skeinwell.exe
a time-stamp server|signing.pfx|@password@|@tsa@|0|signed @dir@/target/skeinwell.exe
a time-stamp server that does not answer|signing.pfx|@password@|@closed@|1|could not sign @dir@/target/skeinwell.exe
a time-stamp server that never answers|signing.pfx|@password@|@silent@|1|the time-stamp server @silent@ did not answer within 4 s, twice
a certificate without its private key|no-key.pfx|@password@||1|the certificate @dir@/no-key.pfx holds no private key
EOF
    check "the server that never answers was asked twice" \
        test "$(grep -c '^accepted$' "$work/silent.out")" = 2
    # Killed while it waits for that server, the script takes the signing tool along, and
    # leaves nothing behind; the password is in no file meanwhile, only on a pipe.
    install -m 755 "$program" "$target"
    : >"$work/osslsigncode-pids"
    SKEINWELL_SIGN_PFX="$work/signing.pfx" SKEINWELL_SIGN_PASSWORD="$password" \
        SKEINWELL_SIGN_TIMESTAMP_URL="$silent_url" SKEINWELL_SIGN_TIMESTAMP_SECONDS=120 \
        PATH="$work/bin:$PATH" TMPDIR="$work/tmp" bash "$sign" "$target" >"$work/out" 2>&1 &
    script_pid=$!
    for ((i = 0; i < 100; i++)); do
        signer=$(head -n1 "$work/osslsigncode-pids")
        [[ -n $signer ]] && (($(grep -c '^accepted$' "$work/silent.out") == 3)) && break
        sleep 0.1
    done
    check "osslsigncode runs, waiting for the server" kill -0 "${signer:-none}"
    check "with the password on a pipe" \
        bash -c '[[ $(readlink "/proc/$1/fd/0") == pipe:* ]]' _ "${signer:-none}"
    check "and in no file" test -z "$(grep -rlF -- "$password" "$work/tmp" "$work/target")"
    kill -TERM "$script_pid"
    status=0
    wait_for_exit "$script_pid" 5 || status=$?
    check "SIGTERM ends the script at once (status $status)" test "$status" = 143
    for ((i = 0; i < 50; i++)); do
        kill -0 "${signer:-none}" 2>/dev/null || break
        sleep 0.1
    done
    check "and osslsigncode with it" bash -c '! kill -0 "$1" 2>/dev/null' _ "${signer:-none}"
    check "leaving the file as it was" cmp -s "$target" "$program"
    check "and nothing beside it or in TMPDIR" \
        test -z "$(ls -A "$work/tmp")" -a "$(ls -A "$work/target")" = skeinwell.exe
    # What a killed run left beside the file does not stop the next.
    install -m 755 "$program" "$target"
    echo "left by a killed run" >"$work/target/.skeinwell.exe.signed"
    check "what a killed run left behind does not stop signing" \
        env -u SKEINWELL_SIGN_TIMESTAMP_URL SKEINWELL_SIGN_PFX="$work/signing.pfx" \
        SKEINWELL_SIGN_PASSWORD="$password" bash "$sign" "$target"
    check "and the file is signed" verify "$target"
    check "the signing tools were run" grep -q '/osslsigncode sign ' "$work/command-lines"
    check "the password was never on their command lines" \
        test -z "$(grep -F -- "$password" "$work/command-lines")"
    ;;
reproducible)
    # Two builds of the same files in two folders of other names and lengths are the same file.
    first=$(make_msi "$version" "$work/a")
    second=$(make_msi "$version" "$work/another-folder/b")
    sha256sum "$first" "$second"
    check "two builds in two folders give the same package" cmp "$first" "$second"
    # The times of the summary, as msiinfo shows them.
    created() { msiinfo suminfo "$1" | sed -n 's/^Created: //p'; }
    shown() { LC_ALL=C date -d "@$1" '+%a %b %e %H:%M:%S %Y'; }
    commit_time=$(git -C "$root" log -1 --format=%ct)
    check "its times are the last commit's ($(created "$first"))" \
        test "$(created "$first")" = "$(shown "$commit_time")"
    stamped=$(SOURCE_DATE_EPOCH=1700000000 make_msi "$version" "$work/stamped")
    check "or SOURCE_DATE_EPOCH's" test "$(created "$stamped")" = "$(shown 1700000000)"
    # Another program in it: the same product, another package.
    { cat "$program" && echo; } >"$work/other.exe"
    other=$(make_msi "$version" "$work/other" "$work/other.exe")
    summary_code() { msiinfo suminfo "$1" | sed -n 's/^Revision number (UUID): //p'; }
    check "a package with other contents has another package code" \
        test "$(summary_code "$other")" != "$(summary_code "$first")"
    check "and the same product code" \
        test "$(msi_property "$other" ProductCode)" = "$(msi_property "$first" ProductCode)"
    ;;
*)
    echo "installer-e2e: no case '$case_name'" >&2
    exit 2
    ;;
esac
finish
