#pragma once
// Resource identifiers of the open part (own strings from 14000, dialogs and controls from 9000).

// The name of the sharing page of a folder's properties.
#define IDS_SHARING_PAGE 141
// A refused start: the extension, then why (inside a forbidden folder, outside the allowed ones).
#define IDS_EXECUTION_STOPPED 518
#define IDS_FORBIDDEN_IN_FOLDER 519
#define IDS_ONLY_IN_FOLDERS 527
