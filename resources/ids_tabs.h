#pragma once
// Resource identifiers of the tabs subsystem.

// The cursor shown while a tab is dragged along the tab row.
#define IDC_TAB_DRAG 233

// String table entries of the tabs subsystem, under their fixed numbers.
#define IDS_BROWSE_FOLDER_TITLE 131      // folder browser from up at a share and the drives
#define IDS_TIMER_FAILED 138
#define IDS_FOLDER_ACCESS_FAILED 139
#define IDS_NEW_TAB_FOLDER_PROMPT 146
#define IDS_BROWSE_NETWORK_TITLE 201
#define IDS_TRANSFER_THREADS_FORMAT 208  // appended to the title while transfers run
#define IDS_CONTROL_PANEL 467
// Texts of the drive selection window, which has no numbered strings of its own.
#define IDS_DRIVE_DIALOG_TITLE 4601
#define IDS_DRIVE_COLUMN_NAME 4602
#define IDS_DRIVE_COLUMN_ROOT 4603
