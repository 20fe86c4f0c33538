#pragma once
// Resource identifiers of the shell context menu of items and folders.
