#pragma once
// Resource identifiers of the date and attribute changes (own strings from 14600, dialogs and
// controls from 9600).

// Messages.
#define IDS_STAMP_TIME_FAILED 14600
#define IDS_STAMP_SHARED_FOLDER 14601
#define IDS_STAMP_ATTRIBUTES_FAILED 14602
#define IDS_STAMP_DATE_OUT_OF_RANGE 14603

// The date dialog "日付の変更".
#define IDD_DATE_CHANGE 9600
#define IDC_DATE_YEAR 9601
#define IDC_DATE_MONTH 9602
#define IDC_DATE_DAY 9603
#define IDC_DATE_HOUR 9604
#define IDC_DATE_MINUTE 9605
#define IDC_DATE_SECOND 9606
#define IDC_DATE_CREATION 9607
#define IDC_DATE_WRITE 9608
#define IDC_DATE_NOW 9609
#define IDC_DATE_APPLY 9610
#define IDC_DATE_HELP 9611

// The attribute dialog "属性の変更".
#define IDD_ATTRIBUTES 9620
#define IDC_ATTR_ARCHIVE 9621
#define IDC_ATTR_READONLY 9622
#define IDC_ATTR_HIDDEN 9623
#define IDC_ATTR_SYSTEM 9624
#define IDC_ATTR_BELOW 9625
#define IDC_ATTR_APPLY 9626
#define IDC_ATTR_HELP 9627
