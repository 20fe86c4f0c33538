#!/usr/bin/env bash
# Gives the project's Wine prefix the extra drive letters that the drive name tests look at:
#   A: and B: floppy (removable drives A and B)   M: floppy (another removable drive)
#   N: CD-ROM   Q: RAM disk   R: network drive
#   O: fixed, volume label "QMDATA"   P: fixed, no label (holds the marker file the tests look for)
# Each letter is a symlink in dosdevices to a folder under the prefix; the types live in the
# registry and take effect once the wineserver has been restarted. Runs once per prefix.
set -u
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
stamp=$WINEPREFIX/.qm-drives-2
[ -f "$stamp" ] && exit 0
media=$WINEPREFIX/qm-drives
for d in a b m n o p q r; do
  mkdir -p "$media/$d"
  ln -sfn "$media/$d" "$WINEPREFIX/dosdevices/$d:"
done
printf 'QMDATA\n' >"$media/o/.windows-label"
printf 'drive set-up of tools/wine-drives.sh\n' >"$media/p/qm-drives.txt"
for letter_type in a:floppy b:floppy m:floppy n:cdrom o:hd p:hd q:ramdisk r:network; do
  wine reg add 'HKLM\Software\Wine\Drives' /v "${letter_type%%:*}:" /d "${letter_type#*:}" /f >/dev/null 2>&1 || exit 1
done
wineserver -k >/dev/null 2>&1
wineserver -w
touch "$stamp"
