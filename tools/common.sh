# Shared set-up of the build and run scripts: packages, Wine prefix, headless display.
# Sourced, not run. QM_BUILD names the build folder (default: build in the checkout).

QM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QM_BUILD=${QM_BUILD:-$QM_ROOT/build}
QM_NATIVE_BUILD=${QM_NATIVE_BUILD:-$QM_BUILD/native}
QM_CROSS_BUILD=${QM_CROSS_BUILD:-$QM_BUILD/win32}

qm_as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

qm_packages_present() {
  command -v i686-w64-mingw32-g++-posix >/dev/null &&
  command -v i686-w64-mingw32-windres >/dev/null &&
  command -v cmake >/dev/null && command -v make >/dev/null && command -v g++ >/dev/null &&
  command -v wine >/dev/null && command -v wineserver >/dev/null &&
  dpkg -s wine32:i386 >/dev/null 2>&1 &&
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null &&
  [ -f /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf ] &&
  [ -f /usr/src/googletest/CMakeLists.txt ] &&
  [ -f /usr/i686-w64-mingw32/lib/libz.a ] &&
  command -v clang++ >/dev/null &&
  compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null &&
  locale -a 2>/dev/null | grep -qi '^ja_JP.utf-\?8$'
}

qm_install_packages() {
  qm_packages_present && return 0
  echo "== installing build and test packages (a few minutes on a fresh machine)"
  export DEBIAN_FRONTEND=noninteractive
  qm_as_root dpkg --add-architecture i386
  qm_as_root apt-get update -q
  qm_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    g++ g++-mingw-w64-i686 mingw-w64-tools cmake make \
    wine wine32:i386 xvfb xdotool imagemagick fonts-ipafont-gothic locales \
    googletest libz-mingw-w64-dev clang libclang-rt-14-dev
  qm_as_root sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  qm_as_root locale-gen
  qm_packages_present || { echo "package set-up incomplete" >&2; return 1; }
}

qm_wine_env() {
  export WINEPREFIX=${WINEPREFIX:-$QM_BUILD/wineprefix}
  export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
  export LANG=ja_JP.UTF-8
}

qm_ensure_prefix() {
  qm_wine_env
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== preparing Wine prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  # A crashing test program must end, not wait in front of Wine's crash dialog; and icon files
  # show their own picture, as on Windows (the program indexes icons it writes).
  if [ ! -f "$WINEPREFIX/.qm-prefix-settings-1" ]; then
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 &&
    wine reg add 'HKCR\.ico' /ve /d icofile /f >/dev/null 2>&1 &&
    wine reg add 'HKCR\icofile\DefaultIcon' /ve /d '%1' /f >/dev/null 2>&1 &&
      touch "$WINEPREFIX/.qm-prefix-settings-1"
  fi
  "$QM_ROOT/tools/wine-drives.sh" || echo "drive letters for the drive tests not set up" >&2
}

# Starts a private Xvfb when no display is set; QM_XVFB_PID names it for qm_cleanup.
qm_ensure_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n
  for n in $(seq 90 140); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    QM_XVFB_PID=$!
    local i
    for i in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    if kill -0 $QM_XVFB_PID 2>/dev/null; then export DISPLAY=:$n; return 0; fi
  done
  echo "no headless display could be started" >&2
  return 1
}

qm_cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
  [ -n "${QM_XVFB_PID:-}" ] && kill "$QM_XVFB_PID" 2>/dev/null && wait "$QM_XVFB_PID" 2>/dev/null
  QM_XVFB_PID=
}

qm_build_cross() {
  cmake -S "$QM_ROOT" -B "$QM_CROSS_BUILD" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$QM_ROOT/cmake/mingw-i686.cmake" >/dev/null &&
  cmake --build "$QM_CROSS_BUILD" -j"$(nproc)" -- --no-print-directory "$@"
}

qm_build_native() {
  cmake -S "$QM_ROOT" -B "$QM_NATIVE_BUILD" -DCMAKE_BUILD_TYPE=Debug >/dev/null &&
  cmake --build "$QM_NATIVE_BUILD" -j"$(nproc)" -- --no-print-directory "$@"
}

# The test programs' own summary lines, from CTest's log of the last run.
qm_gtest_summary() {
  local log=$1/Testing/Temporary/LastTest.log
  [ -f "$log" ] && grep -aE '^(Test:|\[  PASSED  \]|\[  FAILED  \]|[0-9]+ FAILED TEST|== (UNSTEADY|FAILED on|retry))' "$log" |
    sed 's/^/   /'
  # What each failed step said, so that a run's log tells why without the whole output.
  [ -f "$log" ] && grep -aE -A3 '(Failure|failed step)' "$log" | grep -av '^wine:' | head -60 |
    sed 's/^/   | /'
}

# A small size-limited drive for the tests of saving onto a full disk: a tmpfs mounted under the
# build folder (mounting needs root). QM_SMALL_DRIVE names it for the tests, or says why there is
# none, so that the test fails loudly instead of passing without it.
QM_SMALL_DRIVE_DIR=$QM_BUILD/small-drive

qm_mount_small_drive() {
  local as_root=
  [ "$(id -u)" = 0 ] || as_root="sudo -n"
  mkdir -p "$QM_SMALL_DRIVE_DIR"
  mountpoint -q "$QM_SMALL_DRIVE_DIR" && $as_root umount "$QM_SMALL_DRIVE_DIR"
  if $as_root mount -t tmpfs -o size=8m,mode=0777 tmpfs "$QM_SMALL_DRIVE_DIR"; then
    export QM_SMALL_DRIVE=$QM_SMALL_DRIVE_DIR
  else
    export QM_SMALL_DRIVE="unavailable: mounting a tmpfs on $QM_SMALL_DRIVE_DIR needs root"
    echo "$QM_SMALL_DRIVE" >&2
  fi
}

qm_unmount_small_drive() {
  local as_root= dir
  [ "$(id -u)" = 0 ] || as_root="sudo -n"
  for dir in "$QM_SMALL_DRIVE_DIR" "$QM_READONLY_DRIVE_DIR" "$QM_OTHER_DRIVE_DIR" \
             "$QM_ENGINE_FULL_DIR" "$QM_ENGINE_READONLY_DIR"; do
    if mountpoint -q "$dir" 2>/dev/null; then
      $as_root umount "$dir" || $as_root umount -l "$dir"
    fi
  done
  rm -f "$WINEPREFIX/dosdevices/s:" 2>/dev/null
}

# Two more drives for the tests of copies and moves that fail part way: a read-only bind mount
# (QM_READONLY_DRIVE, holding one file "old.txt" with the text "old") and a second file system
# of its own with the drive letter S: (QM_OTHER_DRIVE), so that a move between drives has to copy.
QM_READONLY_DRIVE_DIR=$QM_BUILD/readonly-drive
QM_OTHER_DRIVE_DIR=$QM_BUILD/other-drive
QM_ENGINE_FULL_DIR=$QM_BUILD/engine-full-drive
QM_ENGINE_READONLY_DIR=$QM_BUILD/engine-readonly-drive

qm_mount_fault_drives() {
  local as_root=
  [ "$(id -u)" = 0 ] || as_root="sudo -n"
  local source=$QM_BUILD/readonly-source
  mkdir -p "$source" "$QM_READONLY_DRIVE_DIR" "$QM_OTHER_DRIVE_DIR"
  printf old > "$source/old.txt"
  mountpoint -q "$QM_READONLY_DRIVE_DIR" && $as_root umount "$QM_READONLY_DRIVE_DIR"
  if $as_root mount --bind "$source" "$QM_READONLY_DRIVE_DIR" &&
     $as_root mount -o remount,bind,ro "$QM_READONLY_DRIVE_DIR"; then
    export QM_READONLY_DRIVE=$QM_READONLY_DRIVE_DIR
  else
    export QM_READONLY_DRIVE="unavailable: a read-only bind mount on $QM_READONLY_DRIVE_DIR needs root"
    echo "$QM_READONLY_DRIVE" >&2
  fi
  # The engine's unit tests run beside the end-to-end tests, so they get drives of their own:
  # a 2 MB drive, a read-only drive holding "a.txt" with "old", and a read-only "ro.txt" on the
  # CD-ROM drive N: of the prefix.
  local engine_source=$QM_BUILD/engine-readonly-source
  mkdir -p "$engine_source" "$QM_ENGINE_FULL_DIR" "$QM_ENGINE_READONLY_DIR" "$WINEPREFIX/qm-drives/n"
  printf old > "$engine_source/a.txt"
  mountpoint -q "$QM_ENGINE_FULL_DIR" && $as_root umount "$QM_ENGINE_FULL_DIR"
  mountpoint -q "$QM_ENGINE_READONLY_DIR" && $as_root umount "$QM_ENGINE_READONLY_DIR"
  if $as_root mount -t tmpfs -o size=2m,mode=0777 tmpfs "$QM_ENGINE_FULL_DIR"; then
    export QM_ENGINE_FULL="Z:${QM_ENGINE_FULL_DIR//\//\\}"
  fi
  if $as_root mount --bind "$engine_source" "$QM_ENGINE_READONLY_DIR" &&
     $as_root mount -o remount,bind,ro "$QM_ENGINE_READONLY_DIR"; then
    export QM_ENGINE_READ_ONLY="Z:${QM_ENGINE_READONLY_DIR//\//\\}"
  fi
  printf ro > "$WINEPREFIX/qm-drives/n/ro.txt" && chmod 444 "$WINEPREFIX/qm-drives/n/ro.txt" &&
    export QM_ENGINE_CDROM='N:\'
  mountpoint -q "$QM_OTHER_DRIVE_DIR" && $as_root umount "$QM_OTHER_DRIVE_DIR"
  if $as_root mount -t tmpfs -o size=256m,mode=0777 tmpfs "$QM_OTHER_DRIVE_DIR"; then
    ln -sfn "$QM_OTHER_DRIVE_DIR" "$WINEPREFIX/dosdevices/s:"
    export QM_OTHER_DRIVE=S:
  else
    export QM_OTHER_DRIVE="unavailable: mounting a tmpfs on $QM_OTHER_DRIVE_DIR needs root"
    echo "$QM_OTHER_DRIVE" >&2
  fi
}
