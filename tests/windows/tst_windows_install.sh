#!/usr/bin/env bash
# Usage: tst_windows_install.sh SOURCE_DIR PROGRAMS VERSION NEXT_VERSION WINDOW_TEST COM1_LINK
#                               WORK_DIR
# The MSI and the portable zip as a Windows user meets them, in a fresh Wine
# prefix in WORK_DIR whose COM1 is COM1_LINK:
# 1. the MSI of VERSION, built from the programs in PROGRAMS, installs
#    silently into Program Files\Kestrix with its Start menu shortcut and
#    without touching PATH;
# 2. the installed Kestrix.exe and kestrix-cli.exe load a unit from a
#    simulator on COM1 (WINDOW_TEST's case for that, run against them), and
#    kestrix-cli.exe binds a port, so the user's folder holds a backup and a
#    binding;
# 3. an MSI of NEXT_VERSION, with the PATH feature, installs over it: one
#    entry in Apps & features, the install folder on PATH, the user's folder
#    as it was;
# 4. uninstalling leaves no Program Files\Kestrix, no shortcut, no entry and
#    no PATH change, and the user's folder as it was;
# 5. the zip, unpacked into a folder with a non-ASCII name, runs from there
#    (the same load) and writes nothing beside its programs.
set -euo pipefail

usage="usage: $0 SOURCE_DIR PROGRAMS VERSION NEXT_VERSION WINDOW_TEST COM1_LINK WORK_DIR"
[[ $# -eq 7 ]] || { echo "$usage" >&2; exit 2; }
source_dir=$1 programs=$2 version=$3 next_version=$4 window_test=$5 com1=$6 work=$7

# Wine reads file names in the locale's encoding: the non-ASCII folder needs UTF-8.
export LC_ALL=C.UTF-8
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
readonly install_dir="$WINEPREFIX/drive_c/Program Files/Kestrix"
readonly uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
readonly environment_key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "PASS: $*"; }
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

finish() {
  "$source_dir/scripts/wine-prefix" stop "$WINEPREFIX" || true
}
trap finish EXIT

# Wine's output goes to files, never to a pipe: its services inherit it.
wine_to() {
  local output=$1
  shift
  wine "$@" >"$output" 2>&1
}

# A registry query's answer in OUTPUT, with Unix line ends.
reg_query() {
  local output=$1
  shift
  wine_to "$output" reg query "$@" || true
  sed -i 's/\r$//' "$output"
}

msiexec() {
  wine_to "$work/msiexec.log" msiexec "$@"
}

# The Windows path of a file of the test: Wine's drive Z: is the root.
windows_path() { echo "Z:${1//\//\\}"; }

# What Apps & features lists as Kestrix: one "DisplayVersion" line for each entry.
kestrix_entries() {
  reg_query "$work/uninstall.txt" "$uninstall_key" /s
  awk '/DisplayName +REG_SZ +Kestrix$/ { named = 1; next }
       /^HKEY_/ { named = 0 }
       named && /DisplayVersion/ { print $3 }' "$work/uninstall.txt"
}

# A value of Kestrix's entry in Apps & features, from the listing kestrix_entries made.
entry_value() {
  awk -v name="$1" '/DisplayName +REG_SZ +Kestrix$/ { named = 1 }
       /^HKEY_/ { named = 0 }
       named && $1 == name { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print }' "$work/uninstall.txt"
}

# The icon that Apps & features shows, as Windows Installer published it.
product_icon_published() {
  reg_query "$work/products.txt" 'HKLM\Software\Classes\Installer\Products' /s
  local icon
  icon=$(awk '$1 == "ProductIcon" { print $3 }' "$work/products.txt" | grep -i 'kestrix.ico$')
  icon=${icon#[Cc]:}
  [[ -n $icon ]] && [[ -f "$WINEPREFIX/drive_c${icon//\\//}" ]]
}

path_names_install_folder() {
  reg_query "$work/path.txt" "$environment_key" /v PATH
  grep -qF 'C:\Program Files\Kestrix' "$work/path.txt"
}

# The query must have answered with PATH, or a failed query would pass.
path_leaves_install_folder_out() {
  ! path_names_install_folder && grep -q 'PATH' "$work/path.txt"
}

start_menu_shortcuts() {
  find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Kestrix.lnk' 2>/dev/null
}

# A listing of the user's Kestrix folder with each file's hash.
user_data() {
  (cd "$WINEPREFIX/drive_c/users" && find . -path '*/AppData/Local/Kestrix/*' -type f \
    -exec sha256sum {} + | sort)
}

# WINDOW_TEST's load of a unit on COM1, against the window and kestrix-cli.exe in
# FOLDER. The test restarts the prefix's server on its own display, so one must
# be running, as the prefix's start leaves it: msiexec's ended with msiexec.
load_with_programs_in() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w
  wineserver -p >>"$work/wineserver.log" 2>&1
  KESTRIX_TEST_WINDOW_EXE="$1/Kestrix.exe" KESTRIX_TEST_CLI_EXE="$1/kestrix-cli.exe" \
    "$window_test" loadDataReadsTheDeviceOnCom1 >"$work/window-test.log" 2>&1 ||
    { cat "$work/window-test.log" >&2; return 1; }
}

installed_files_present() {
  local file
  for file in Kestrix.exe kestrix-cli.exe kestrix-sim.exe COPYING README.txt demo-memory.txt \
    help/index.html; do
    [[ -f "$install_dir/$file" ]] || { echo "missing: $install_dir/$file" >&2; return 1; }
  done
}

rm -rf "$work"
mkdir -p "$work"
for build in "$version:old.msi" "$next_version:new.msi"; do
  cmake "-DVERSION=${build%%:*}" "-DPROGRAMS=$programs" "-DOUTPUT=$work/${build#*:}" \
    -P "$source_dir/packaging/windows/msi.cmake" >/dev/null
done
cmake "-DVERSION=$version" "-DPROGRAMS=$programs" "-DOUTPUT=$work/portable.zip" \
  -P "$source_dir/packaging/windows/zip.cmake" >/dev/null
"$source_dir/scripts/wine-prefix" start "$WINEPREFIX" "$com1"

# 1. A silent install of the first version.
check "msiexec /i /qn installs version $version" msiexec /i "$(windows_path "$work/old.msi")" /qn
check "the programs, license, readme, demo and help are in Program Files\\Kestrix" \
  installed_files_present
check "the Start menu has the Kestrix shortcut" test -n "$(start_menu_shortcuts)"
check "Apps & features lists Kestrix $version once" test "$(kestrix_entries)" = "$version"
check "its entry names the publisher" test "$(entry_value Publisher)" = "The Kestrix developers"
check "its entry links to the installed help" \
  test "$(entry_value HelpLink)" = 'C:\Program Files\Kestrix\help\index.html'
check "its entry has the program's icon" product_icon_published
check "PATH is left alone without the PATH feature" path_leaves_install_folder_out

# 2. The installed programs at work, leaving a backup and a binding behind.
check "the installed Kestrix.exe and kestrix-cli.exe load a unit on COM1" \
  load_with_programs_in "$install_dir"
check "the installed kestrix-cli.exe binds Com 3" \
  wine_to "$work/bind.log" "$install_dir/kestrix-cli.exe" ports bind 3 COM19
data_before=$(user_data)
check "the user's folder holds a backup" grep -q 'kestrix-backup-' <<<"$data_before"
check "the user's folder holds the bindings" grep -q 'bindings' <<<"$data_before"

# 3. A major upgrade, with the PATH feature asked for.
check "msiexec /i /qn installs version $next_version over it" \
  msiexec /i "$(windows_path "$work/new.msi")" /qn ADDLOCAL=ALL
check "Apps & features lists only Kestrix $next_version" test "$(kestrix_entries)" = "$next_version"
check "the PATH feature puts the install folder on PATH" path_names_install_folder
check "the upgrade leaves the user's folder as it was" test "$(user_data)" = "$data_before"

# 4. A silent uninstall.
check "msiexec /x /qn uninstalls" msiexec /x "$(windows_path "$work/new.msi")" /qn
check "no Program Files\\Kestrix is left" test ! -e "$install_dir"
check "no shortcut is left" test -z "$(start_menu_shortcuts)"
check "Apps & features lists no Kestrix" test -z "$(kestrix_entries)"
check "PATH no longer names the install folder" path_leaves_install_folder_out
check "the uninstall leaves the user's folder as it was" test "$(user_data)" = "$data_before"

# 5. The portable zip, from a folder whose name Windows' ANSI code page cannot spell.
portable_parent="$work/Прибор Küche €"
mkdir -p "$portable_parent"
unzip -q "$work/portable.zip" -d "$portable_parent"
portable_dir=$(echo "$portable_parent"/Kestrix-*)
listing_before=$(cd "$portable_dir" && find . | sort)
check "the unpacked Kestrix.exe and kestrix-cli.exe load a unit on COM1" \
  load_with_programs_in "$portable_dir"
check "kestrix-sim.exe from the zip starts" \
  wine_to "$work/sim-version.log" "$portable_dir/kestrix-sim.exe" --version
check "nothing is written beside the unpacked programs" \
  test "$(cd "$portable_dir" && find . | sort)" = "$listing_before"

echo "$failures failed"
[[ $failures -eq 0 ]]
