#pragma once
// Resource identifiers of the newitems part (own strings from 14500, dialogs and controls from 9500).

#define IDS_NEW_ITEM_FAILED 14500
#define IDS_NEW_ITEM_TITLE 14501
#define IDS_NEW_ITEM_TITLE_FORMAT 14502
#define IDS_SHORTCUT_FILTER 14503

// The new-item dialog "新規作成".
#define IDD_NEW_ITEM 9500
#define IDC_NI_NAME 9501
#define IDC_NI_EXTENSION 9502
#define IDC_NI_START 9503
#define IDC_NI_WIDTH 9504
#define IDC_NI_COUNT 9505
#define IDC_NI_NUMBER_FIRST 9506
#define IDC_NI_KEEP_NAME 9507
#define IDC_NI_SERIES 9508
#define IDC_NI_HELP 9509

// The shortcut dialog "ショートカットの作成".
#define IDD_NEW_SHORTCUT 9520
#define IDC_SC_PLACE 9521
#define IDC_SC_NAME 9522
#define IDC_SC_TARGET 9523
#define IDC_SC_OPTIONS 9524
#define IDC_SC_FOLDER 9525
#define IDC_SC_SHOW_NORMAL 9526
#define IDC_SC_SHOW_MINIMISED 9527
#define IDC_SC_SHOW_MAXIMISED 9528
#define IDC_SC_COMMENT 9529
#define IDC_SC_BROWSE 9530
#define IDC_SC_HELP 9531
