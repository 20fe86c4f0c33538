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
#   QM_BUILD=/some/dir bench/run.sh [listing] [tabs] [views]      (no argument: all three)
# QM_BENCH_TABS=10,50 and QM_BENCH_STARTS=20 change the tab counts.
# Ends what it started and removes the folders it created.
set -u
. "$(dirname "$0")/../tools/common.sh"
qm_install_packages || exit 1
work=
trap 'qm_cleanup; [ -n "$work" ] && rm -rf "$work"' EXIT
parts=("$@")
[ ${#parts[@]} = 0 ] && parts=(listing tabs views)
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

if wanted views; then
  make_folder "$work/20000" 20000
  echo "== measuring the view mode switches (display $DISPLAY)"
  bench --views "$exe" "$start" "$(winpath "$work/20000")" || status=1
fi
exit "$status"
