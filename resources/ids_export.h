#pragma once
// Resource identifiers of the export part (own strings from 14700, dialogs and controls from 9700).

// "ファイルリスト出力"
#define IDD_EXPORT 9700
#define IDC_EXPORT_NAME 9701
#define IDC_EXPORT_FOLDER 9702
#define IDC_EXPORT_BROWSE 9703
#define IDC_EXPORT_TEXT 9704
#define IDC_EXPORT_CSV 9705
#define IDC_EXPORT_HTML 9706
#define IDC_EXPORT_LINKS 9707
#define IDC_EXPORT_TABLE 9708
#define IDC_EXPORT_NUMBER 9709
#define IDC_EXPORT_COLUMN_NAME 9710
#define IDC_EXPORT_FULL_PATH 9711
#define IDC_EXPORT_COLUMN_SIZE 9712
#define IDC_EXPORT_BYTES 9713
#define IDC_EXPORT_COMMAS 9714
#define IDC_EXPORT_COLUMN_TYPE 9715
#define IDC_EXPORT_COLUMN_DATE 9716
#define IDC_EXPORT_SELECTED 9717
#define IDC_EXPORT_ALL 9718
#define IDC_EXPORT_SUBFOLDERS 9719
#define IDC_EXPORT_HELP 9720

// The progress window of an export.
#define IDD_EXPORT_PROGRESS 9730
#define IDC_EXPORT_PROGRESS_TEXT 9731

#define IDS_EXPORT_LIST_TITLE 14700     // "%sのファイルリスト"
#define IDS_EXPORT_UP 14701             // "1つ上の階層"
#define IDS_EXPORT_OVERWRITE 14702      // "同じ名前のファイルが存在します。\n上書きしますか？"
#define IDS_EXPORT_OPEN_FAILED 14703    // "ファイルのオープンに失敗しました。"
#define IDS_EXPORT_PROGRESS 14704       // "フォルダ %s のファイルリストの出力中..."
#define IDS_EXPORT_WRITE_FAILED 14705   // "ファイルリストを書き込めませんでした。\n%s"
#define IDS_EXPORT_SAVE_FAILED 14706    // "ファイルリストを保存できませんでした。\n%s"
#define IDS_EXPORT_BROWSE 14707         // "出力先のフォルダを選択してください。"
