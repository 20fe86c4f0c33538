#!/usr/bin/env bash
# Listing benchmark: builds qm_bench, creates folders of 1,000, 10,000 and 100,000 entries in a
# temporary folder and measures, in one run under Wine on a headless display, the listing designs
# against the raw FindFirstFileA/FindNextFileA loop over the same folders.
#   QM_BUILD=/some/dir bench/run.sh
# Ends what it started and removes the folders it created.
set -u
. "$(dirname "$0")/../tools/common.sh"
qm_install_packages || exit 1
work=
trap 'qm_cleanup; [ -n "$work" ] && rm -rf "$work"' EXIT
echo "== win32 build (qm_bench, qm)"
qm_build_cross qm_bench qm || exit 1
qm_ensure_prefix || exit 1
qm_ensure_display || exit 1

work=$(mktemp -d /tmp/qm-bench.XXXXXX)
folders=()
for n in 1000 10000 100000; do
  dir=$work/$n
  mkdir "$dir"
  # Made natively: one xargs call per kind of entry, not a Wine process per file. Most names are
  # plain, every tenth is Japanese, every hundredth a folder; a tenth of the files have a size.
  (cd "$dir" &&
   seq -f 'file%06g.txt' 1 $((n - n / 10 - n / 100)) | xargs touch &&
   seq -f '資料%06g.doc' 1 $((n / 10)) | xargs touch &&
   seq -f 'folder%05g' 1 $((n / 100)) | xargs mkdir &&
   seq -f 'file%06g.txt' 1 10 $((n - n / 10 - n / 100)) | xargs truncate -s 12345)
  echo "== $(ls -U "$dir" | wc -l) entries in $dir"
  folders+=("Z:$(echo "$dir" | tr / '\\')")
done

echo "== measuring (display $DISPLAY)"
wine "$QM_CROSS_BUILD/bin/qm_bench.exe" "${folders[@]}" | iconv -f CP932 -t UTF-8 | tr -d '\r'
status=${PIPESTATUS[0]}

# The real program: its own program folder with settings that need no first-start question,
# started on an empty folder; the three folders are then typed into its address bar.
prog=$work/program
mkdir -p "$prog/QM_Data" "$work/start"
cp "$QM_CROSS_BUILD/bin/qm.exe" "$prog/"
printf '[IniDir]\r\nDirPlaceID=24576\r\n' > "$prog/qm.ini"
printf '[Config]\r\nUnion=0\r\n' > "$prog/QM_Data/qm.ini"
wine "$QM_CROSS_BUILD/bin/qm_bench.exe" --program "Z:$(echo "$prog/qm.exe" | tr / '\\')" \
  "Z:$(echo "$work/start" | tr / '\\')" "${folders[@]}" | iconv -f CP932 -t UTF-8 | tr -d '\r'
[ "${PIPESTATUS[0]}" = 0 ] || status=1
exit "$status"
