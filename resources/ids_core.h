#pragma once
// Resource identifiers of the core subsystem.

#define IDI_PROGRAM 131
#define IDI_PROGRAM_SMALL 140
// The window icons of the one window for all drives (Union).
#define IDI_ALL_DRIVES 224
#define IDI_ALL_DRIVES_SMALL 226

#define IDS_PRODUCT_NAME 103
#define IDS_CLASS_FORMAT 109
#define IDS_IMAGE_LIST_FAILED 137
#define IDS_INSTANCE_TALK_FAILED 140
#define IDS_TRANSFER_RUNNING_CLOSE 210
#define IDS_WORK_FOLDER_FAILED 257
#define IDS_INSTANCE_MINIMISE_ITEM 459
#define IDS_INSTANCE_RESTORE_ITEM 460
