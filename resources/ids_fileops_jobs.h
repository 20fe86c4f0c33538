#pragma once
// Resource identifiers of the file operations (jobs).

// The progress window of a copy or move run by the program's engine.
#define IDD_TRANSFER_PROGRESS 8100
#define IDC_TRANSFER_TEXT 8101       // the item in hand
#define IDC_TRANSFER_BAR 8102        // items done of all items
#define IDC_TRANSFER_FILE_BAR 8103   // bytes done of the file in hand

#define IDS_COPY_PREPARING 8110      // "コピーの準備中..."
#define IDS_MOVE_PREPARING 8111      // "移動の準備中..."
#define IDS_CANCELLING 8112          // "キャンセル中..."
