#pragma once
// Resource identifiers of the shell subsystem.

// The home page under which the help pages are found when there is no help file.
#define IDS_HOME_PAGE 148
// A program or document that the shell could not start.
#define IDS_RUN_FAILED 466
