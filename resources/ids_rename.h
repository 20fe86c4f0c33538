#pragma once
// Resource identifiers of the rename part (own strings from 14400, dialogs and controls from 9400).
#define IDD_RENAME 9400
#define IDC_RN_NAME_LABEL 9401
#define IDC_RN_NAME 9402
#define IDC_RN_EXT_LABEL 9403
#define IDC_RN_EXT 9404
#define IDC_RN_LEFT 9405
#define IDC_RN_RIGHT 9406
#define IDC_RN_APPLY 9407
