#pragma once
// Resource identifiers of the tools part (own strings from 14100, dialogs and controls from 9100).

// The folder browser's report of an item that is no file system folder.
#define IDS_FOLDER_NOT_REAL 320

// The 124-byte shortcut to the Control Panel, written as "ctl.lnk" when it is opened that way.
#define IDR_CONTROL_PANEL_LINK 9100
