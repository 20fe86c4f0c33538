#pragma once
// Resource identifiers of the viewer part (own strings from 14300, dialogs and controls from 9300).

// The starting values of the first two viewer slots.
#define IDS_VIEWER_DEFAULT_IMAGE_PROGRAM 330
#define IDS_VIEWER_DEFAULT_TEXT_PROGRAM 331
#define IDS_VIEWER_DEFAULT_TEXT_MASK 335
#define IDS_VIEWER_DEFAULT_IMAGE_MASK 336
// A viewer program that did not start, or whose window was not found.
#define IDS_VIEWER_START_FAILED 332
#define IDS_VIEWER_NO_WINDOW 333
