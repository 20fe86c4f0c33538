#pragma once
// Resource identifiers of the favorites part of the commands subsystem.

// Strings under their fixed numbers.
#define IDS_GROUP_ADD_CURRENT 198
#define IDS_GROUP_ADD_ALL 199
#define IDS_GROUP_OPEN_FOLDER 200
#define IDS_STARTUP_GROUP_CAPTION 211
#define IDS_TEMPLATE_REFUSED 463
#define IDS_TEMPLATE_REFUSED_DETAIL 464
// Strings of the favourites part's own.
#define IDS_GROUP_BROWSE_TITLE 13300

// The group creation dialog.
#define IDD_FAVORITE_GROUP 8500
#define IDC_GROUP_NAME 8501
#define IDC_GROUP_PLACE 8502
#define IDC_GROUP_BROWSE 8503
#define IDC_GROUP_ALL_TABS 8504
#define IDC_GROUP_CURRENT_TAB 8505
#define IDC_GROUP_EMPTY 8506
#define IDC_GROUP_STARTUP 8507
