#pragma once
// Resource identifiers of the file operations (clipboard).
#define IDS_ITEM_ID_FAILED 171
#define IDS_DROP_TARGET_FAILED 172
#define IDS_PICK_COPY_FOLDER 8300
#define IDS_PICK_MOVE_FOLDER 8301
