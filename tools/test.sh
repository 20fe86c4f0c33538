#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests (sanitizers), a short run of every
# fuzz target over its corpus, the unit tests under Wine and the end-to-end tests under Wine in a
# headless display. Ends what it started.
set -u
. "$(dirname "$0")/common.sh"
qm_install_packages || exit 1
trap 'qm_cleanup; qm_unmount_small_drive' EXIT
echo "== native build (sanitizers)"
qm_build_native || exit 1
echo "== win32 build"
qm_build_cross || exit 1
qm_ensure_prefix || exit 1
qm_ensure_display || exit 1
qm_mount_small_drive
qm_mount_fault_drives
status=0
echo "== native unit tests"
(cd "$QM_NATIVE_BUILD" && ctest --output-on-failure) || status=1
qm_gtest_summary "$QM_NATIVE_BUILD"
echo "== fuzz targets over their corpus (3 s each)"
# Over the tree's seeds and the long inputs made of them only: the working corpus of long runs
# grows to many megabytes, and reading it would take longer than the run itself.
rm -rf "$QM_BUILD/fuzz/short-work"
QM_FUZZ_WORK=$QM_BUILD/fuzz/short-work "$QM_ROOT/tools/fuzz.sh" 3 || status=1
echo "== unit and end-to-end tests under Wine (display $DISPLAY)"
(cd "$QM_CROSS_BUILD" && ctest --output-on-failure -j2 "$@") || status=1
qm_gtest_summary "$QM_CROSS_BUILD"
[ $status = 0 ] && echo "== all tests passed" || echo "== TESTS FAILED"
exit $status
