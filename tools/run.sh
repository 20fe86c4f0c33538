#!/usr/bin/env bash
# Builds what is out of date and starts Quillmark under Wine; the arguments are the folders to open.
# Without a display a headless X server is started (and ended when Quillmark ends).
set -u
. "$(dirname "$0")/common.sh"
qm_install_packages || exit 1
qm_build_cross qm || exit 1
qm_ensure_prefix || exit 1
if [ -z "${DISPLAY:-}" ]; then
  qm_ensure_display || exit 1
  trap qm_cleanup EXIT
  echo "headless display $DISPLAY; screenshot: DISPLAY=$DISPLAY import -window root shot.png"
fi
wine "$QM_CROSS_BUILD/bin/qm.exe" "$@"
