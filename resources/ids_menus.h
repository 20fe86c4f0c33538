#pragma once
// Resource identifiers of the menus part of the commands subsystem.

// The caption the shell's "send to" submenu begins with.
#define IDS_SEND_TO_PREFIX 465
