#!/usr/bin/env bash
# Benchmark: builds qm_bench and qm, creates its folders in a temporary folder and measures, in one
# run under Wine on a headless display:
#   listing  the listing designs over 1,000, 10,000 and 100,000 entries against the raw
#            FindFirstFileA/FindNextFileA loop over the same folders, and the real program listing
#            them;
#   tabs     the real program opening 10, 100 and 300 folders handed over by one start (the cost a
#            tab at 300 as a ratio to the cost at 10) and the longest time its window did not
#            answer meanwhile; then 150 folders handed over by 150 starts at once, and a start
#            with 100 folders on its command line and one that restores 100 saved tabs;
#   views    the real program switching a list of 20,000 rows to large and small icons and back,
#            as ratios to listing and painting that folder.
#   transfer the program's engine and the shell's route copying 10,000 files of 4 KB in 100
#            folders and one large file (1 GB, less when the disk is short) between two folders
#            of one drive, and moving the 10,000 files to another drive (a tmpfs given the drive
#            letter T:, when one can be mounted), each as a ratio to a bare CopyFileA loop over the
#            same items in the same run, with the native `cp -a` (`mv` for the move) as a second
#            reference; and the longest wait of a user-interface thread while a job of the
#            engine runs.
#   rename   the real program renaming a row of the 100,000-entry folder by its label: from the
#            Enter key that ends the edit to the row showing the new name (goal 50 ms).
#   export   the file list export of the 100,000-entry folder as CSV and as an HTML table, each
#            as a ratio to writing the same number of bytes with one buffered write in the same
#            run.
#   QM_BUILD=/some/dir bench/run.sh [listing] [tabs] [views] [transfer] [rename] [export]   (no argument: all)
# QM_BENCH_TABS=10,50 and QM_BENCH_STARTS=20 change the tab counts.
# Ends what it started and removes the folders it created.
set -u
. "$(dirname "$0")/../tools/common.sh"
qm_install_packages || exit 1
work=
other_drive=
bench_cleanup() {
  qm_cleanup
  if [ -n "$other_drive" ]; then
    rm -f "$WINEPREFIX/dosdevices/t:"
    umount "$other_drive" 2>/dev/null
  fi
  [ -n "$work" ] && rm -rf "$work"
}
trap bench_cleanup EXIT
parts=("$@")
[ ${#parts[@]} = 0 ] && parts=(listing tabs views transfer rename export)
wanted() { case " ${parts[*]} " in *" $1 "*) return 0 ;; esac; return 1; }
echo "== win32 build (qm_bench, qm)"
qm_build_cross qm_bench qm || exit 1
qm_ensure_prefix || exit 1
qm_ensure_display || exit 1

winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
bench() {
  wine "$QM_CROSS_BUILD/bin/qm_bench.exe" "$@" | iconv -f CP932 -t UTF-8 | tr -d '\r'
  return "${PIPESTATUS[0]}"
}
work=$(mktemp -d /tmp/qm-bench.XXXXXX)
status=0

# A folder of n entries, made natively: one xargs call per kind of entry, not a Wine process per
# file. Most names are plain, every tenth is Japanese, every hundredth a folder; a tenth of the
# files have a size.
make_folder() {
  local dir=$1 n=$2
  mkdir "$dir"
  (cd "$dir" &&
   seq -f 'file%06g.txt' 1 $((n - n / 10 - n / 100)) | xargs touch &&
   seq -f '資料%06g.doc' 1 $((n / 10)) | xargs touch &&
   seq -f 'folder%05g' 1 $((n / 100)) | xargs mkdir &&
   seq -f 'file%06g.txt' 1 10 $((n - n / 10 - n / 100)) | xargs truncate -s 12345)
  echo "== $(ls -U "$dir" | wc -l) entries in $dir"
}

# The real program: its own program folder with settings that need no first-start question and
# keep no tabs from one start to the next, started on an empty folder.
prog=$work/program
mkdir -p "$prog/QM_Data" "$work/start"
cp "$QM_CROSS_BUILD/bin/qm.exe" "$prog/"
printf '[IniDir]\r\nDirPlaceID=24576\r\n' > "$prog/qm.ini"
printf '[Config]\r\nUnion=0\r\nFlag=%d\r\n' $((0x400000 | 1 << 17)) > "$prog/QM_Data/qm.ini"
exe=$(winpath "$prog/qm.exe")
start=$(winpath "$work/start")

if wanted listing; then
  folders=()
  for n in 1000 10000 100000; do
    make_folder "$work/$n" $n
    folders+=("$(winpath "$work/$n")")
  done
  echo "== measuring the listing (display $DISPLAY)"
  bench "${folders[@]}" || status=1
  # The three folders are typed into the address bar one after the other.
  bench --program "$exe" "$start" "${folders[@]}" || status=1
fi

if wanted tabs; then
  # 300 small folders of three files each; the names say which tab is which.
  tabs=()
  mkdir "$work/tabs"
  for i in $(seq -f '%03g' 1 300); do
    mkdir "$work/tabs/tab$i"
    touch "$work/tabs/tab$i/a.txt" "$work/tabs/tab$i/b.txt" "$work/tabs/tab$i/c.txt"
    tabs+=("$(winpath "$work/tabs/tab$i")")
  done
  echo "== measuring the opening of tabs (display $DISPLAY)"
  bench --tabs "$exe" "$start" 3 "${QM_BENCH_TABS:-10,100,300}" "${tabs[@]}" || status=1
  bench --starts "$exe" "$start" 3 "${QM_BENCH_STARTS:-150}" "${tabs[@]}" || status=1
  bench --first "$exe" 3 100 "${tabs[@]}" || status=1
  # A restored session of 100 saved tabs, the last one current: this window keeps its tabs, and
  # the start without a folder goes to the drive of the previous run.
  {
    printf '[Config]\r\nFlag=0\r\n[Tab]\r\nPathCount=100\r\n'
    for i in $(seq 0 99); do printf 'Path%d=%s\r\n' "$i" "${tabs[$i]}"; done
    printf 'MainTab=%s\r\nActWin=0\r\n' "${tabs[99]}"
  } > "$prog/QM_Data/qmZ.ini"
  printf '[Drives]\r\nDriveCount=1\r\nDrive0=Z:\\\r\n' >> "$prog/QM_Data/qm.ini"
  bench --restored "$exe" 3 100 || status=1
fi

if wanted rename; then
  [ -d "$work/100000" ] || make_folder "$work/100000" 100000
  echo "== measuring a rename in the 100,000-entry folder (display $DISPLAY)"
  bench --rename "$exe" "$(winpath "$work/100000")" || status=1
fi
if wanted views; then
  make_folder "$work/20000" 20000
  echo "== measuring the view mode switches (display $DISPLAY)"
  bench --views "$exe" "$start" "$(winpath "$work/20000")" || status=1
fi
if wanted transfer; then
  echo "== making the transfer sets"
  mkdir -p "$work/xfer/small" "$work/xfer/out"
  (cd "$work/xfer/small" && seq -f 'd%03g' 1 100 | xargs mkdir &&
   for d in d*; do (cd "$d" && seq -f 'f%03g.dat' 1 100 | xargs truncate -s 4096); done)
  # The large file: 1 GB when four copies of it fit, else what does.
  free_mb=$(df -Pm "$work" | awk 'NR==2 {print $4}')
  big_mb=1024
  [ "$free_mb" -lt $((big_mb * 5)) ] && big_mb=$((free_mb / 6))
  head -c $((big_mb * 1024 * 1024)) /dev/urandom > "$work/xfer/big.bin"
  echo "== $(find "$work/xfer/small" -type f | wc -l) small files; one file of $big_mb MB"
  # Another drive for the move: a tmpfs as T:.
  mkdir -p "$work/other"
  if mount -t tmpfs -o size=256m qmbench "$work/other" 2>/dev/null ||
     sudo -n mount -t tmpfs -o size=256m qmbench "$work/other" 2>/dev/null; then
    other_drive=$work/other
    ln -sfn "$other_drive" "$WINEPREFIX/dosdevices/t:"
  fi
  transfer() {  # KIND MODE SOURCE TARGET -> seconds
    local line
    line=$(bench --transfer "$@") || { echo "  $1 $2 failed: $line" >&2; echo 0; return; }
    echo "$line" >&2
    echo "$line" | awk '{print $5}'
  }
  native_cp() {  # SOURCE TARGET -> seconds
    local t0 t1
    sync; t0=$(date +%s.%N); cp -a "$1" "$2"; t1=$(date +%s.%N)
    awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }'
  }
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0 && b > 0) printf "%.2f", a / b; else print "-" }'; }
  report() {  # LABEL BARE ENGINE SHELL CP
    printf '  %-34s bare %8.3f s   engine %5s   shell %5s   native %5s\n' "$1" "$2" \
      "$(ratio "$3" "$2")" "$(ratio "$4" "$2")" "$(ratio "$5" "$2")"
  }
  # Each figure is the better of two rounds, taken in turns (bare, engine, shell, native, then
  # again), so that a passing load on the machine does not decide a ratio.
  best() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == 0 || (b > 0 && b < a)) print b; else print a }'; }
  copy_set() {  # LABEL SOURCE
    local label=$1 src=$2 bare=0 engine=0 shell=0 cpa=0 round
    for round in 1 2; do
      rm -rf "$work/xfer/out"/*; sync
      bare=$(best "$bare" "$(transfer copy bare "$(winpath "$src")" "$(winpath "$work/xfer/out/bare")")")
      engine=$(best "$engine" "$(transfer copy engine "$(winpath "$src")" "$(winpath "$work/xfer/out/engine")")")
      shell=$(best "$shell" "$(transfer copy shell "$(winpath "$src")" "$(winpath "$work/xfer/out/shell")")")
      cpa=$(best "$cpa" "$(native_cp "$src" "$work/xfer/out/cp")")
      diff -rq "$src" "$work/xfer/out/engine" >/dev/null || echo "  the engine's copy differs" >&2
      diff -rq "$src" "$work/xfer/out/shell" >/dev/null || echo "  the shell's copy differs" >&2
    done
    report "$label" "$bare" "$engine" "$shell" "$cpa"
    rm -rf "$work/xfer/out"/*
  }
  echo "== measuring the transfers (ratios to the bare CopyFileA loop; display $DISPLAY)"
  copy_set "copy 10,000 files of 4 KB" "$work/xfer/small" 2>&1
  copy_set "copy one file of $big_mb MB" "$work/xfer/big.bin" 2>&1
  if [ -n "$other_drive" ]; then
    declare -A moved_best=([bare]=0 [engine]=0 [shell]=0)
    for round in 1 2; do
      for mode in bare engine shell; do
        rm -rf "$work/xfer/move-src" "$other_drive"/*; cp -a "$work/xfer/small" "$work/xfer/move-src"; sync
        seconds=$(transfer move $mode "$(winpath "$work/xfer/move-src")" 'T:\moved')
        moved=$(find "$other_drive/moved" -type f 2>/dev/null | wc -l)
        left=$(find "$work/xfer/move-src" -type f 2>/dev/null | wc -l)
        echo "  move $mode: $moved files arrived on T:, $left left at the source"
        # A move that did not arrive whole is no figure.
        if [ "$moved" = 10000 ] && [ "$left" = 0 ]; then
          moved_best[$mode]=$(best "${moved_best[$mode]}" "$seconds")
        fi
      done
    done
    rm -rf "$work/xfer/move-src" "$other_drive"/*; cp -a "$work/xfer/small" "$work/xfer/move-src"; sync
    sync; t0=$(date +%s.%N); mv "$work/xfer/move-src" "$other_drive/moved"; t1=$(date +%s.%N)
    report "move 10,000 files to T: (tmpfs)" "${moved_best[bare]}" "${moved_best[engine]}" \
      "${moved_best[shell]}" "$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')"
    [ "${moved_best[shell]}" = 0 ] && echo "  (shell: \"-\" = the shell's move did not arrive)"
    rm -rf "$other_drive"/*
  else
    echo "  no second drive (a tmpfs could not be mounted): the move across drives is left out"
  fi
  rm -rf "$work/xfer/out"/*
  line=$(bench --transfer copy stall "$(winpath "$work/xfer/small")" "$(winpath "$work/xfer/out/stall")")
  echo "  longest wait of the user-interface thread while the engine copies 10,000 files:" \
       "$(echo "$line" | awk '{print $9}') ms; at the job's end $(echo "$line" | awk '{print $11}') ms" \
       "(job $(echo "$line" | awk '{print $5}') s)"
  rm -rf "$work/xfer/out"/*
  line=$(bench --transfer copy stall "$(winpath "$work/xfer/big.bin")" "$(winpath "$work/xfer/out/big.bin")")
  echo "  longest wait of the user-interface thread while the engine copies the $big_mb MB file:" \
       "$(echo "$line" | awk '{print $9}') ms; at the job's end $(echo "$line" | awk '{print $11}') ms" \
       "(job $(echo "$line" | awk '{print $5}') s)"
fi
if wanted export; then
  [ -d "$work/100000" ] || make_folder "$work/100000" 100000
  mkdir -p "$work/export-out"
  echo "== measuring the file list export (ratios to one buffered write of the same bytes)"
  bench --export "$(winpath "$work/100000")" "$(winpath "$work/export-out")" || status=1
fi
exit "$status"
