#pragma once
// Resource identifiers of the shell context menu of items and folders.
#define IDS_ITEM_ID_FAILED 171
