#pragma once
// Resource identifiers of the core subsystem.

#define IDI_PROGRAM 131
#define IDI_PROGRAM_SMALL 140

#define IDS_PRODUCT_NAME 103
#define IDS_CLASS_FORMAT 109
