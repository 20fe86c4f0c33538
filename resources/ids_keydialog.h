#pragma once
// Resource identifiers of the keydialog part of the commands subsystem.

// Texts of the key settings dialog under their fixed numbers.
#define IDS_KEYS_COLUMN_COMMAND 217
#define IDS_KEYS_COLUMN_KEYS 218
#define IDS_KEYS_ASSIGNED 242
#define IDS_KEYS_TITLE_SETTINGS 249
#define IDS_KEYS_TITLE_HELP 250
#define IDS_KEYS_ASK_TAKE_KEY 251
#define IDS_KEYS_FILE_FILTER 252
#define IDS_KEYS_CANNOT_ASSIGN 324
#define IDS_KEYS_NEEDS_MOUSE 325
#define IDS_KEYS_HAS_MOUSE 326
// Texts of their own.
#define IDS_KEYS_NOT_KEY_FILE 13100
#define IDS_KEYS_FILE_CUT_SHORT 13101
#define IDS_KEYS_READ_FAILED 13102
#define IDS_KEYS_WRITE_FAILED 13103

// The dialog "ショートカットキー" (also the modeless key help window).
#define IDD_KEY_SETTINGS 8400
#define IDC_KEYS_LIST 8410
#define IDC_KEYS_ASSIGN 8411
#define IDC_KEYS_CLEAR 8412
#define IDC_KEYS_DEFAULTS 8413
#define IDC_KEYS_LOAD 8414
#define IDC_KEYS_SAVE 8415
#define IDC_KEYS_APPLY 8416
#define IDC_KEYS_SEARCH 8417
#define IDC_KEYS_HELP 8418
#define IDC_KEYS_TOPMOST 8419

// "キーの割り当て" for one command.
#define IDD_KEY_ASSIGN 8401
#define IDC_ASSIGN_COMMAND 8430
#define IDC_ASSIGN_BOX 8431
#define IDC_ASSIGN_ADD 8432
#define IDC_ASSIGN_LIST_LABEL 8433
#define IDC_ASSIGN_LIST 8434
#define IDC_ASSIGN_REMOVE 8435
#define IDC_ASSIGN_HELP 8436

// "インクリメンタルサーチの設定".
#define IDD_SEARCH_SETTINGS 8402
#define IDC_SEARCH_AUTOMATIC 8450
#define IDC_SEARCH_WITHOUT_SHIFT 8451
#define IDC_SEARCH_WITH_SHIFT 8452
#define IDC_SEARCH_ALWAYS 8453
#define IDC_SEARCH_CAPS_ON 8454
#define IDC_SEARCH_NUM_ON 8455
#define IDC_SEARCH_NUM_OFF 8456
#define IDC_SEARCH_STRICT 8457
#define IDC_SEARCH_HELP 8458
