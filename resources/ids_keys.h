#pragma once
// Resource identifiers of the key bindings part of the commands subsystem.

// The names of the key texts that are not plain ASCII.
#define IDS_KEY_NAME_UP 245
#define IDS_KEY_NAME_DOWN 246
#define IDS_KEY_NAME_LEFT 247
#define IDS_KEY_NAME_RIGHT 248
#define IDS_KEY_NAME_DOUBLE_CLICK 327
#define IDS_KEY_NAME_RIGHT_CLICK 328
#define IDS_KEY_NAME_WHEEL_CLICK 451

// The hotkey of "restore all" could not be registered: the message and its detail.
#define IDS_HOTKEY_TAKEN_DETAIL 461
#define IDS_HOTKEY_REGISTER_FAILED 462

// The key file of the settings folder could not be used.
#define IDS_KEY_FILE_NOT_KEY_FILE 13000
#define IDS_KEY_FILE_CUT_SHORT 13001
