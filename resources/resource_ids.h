#pragma once
// Resource identifiers shared by the resource script and the code.

#define IDI_PROGRAM 131
#define IDI_PROGRAM_SMALL 140

#define IDS_PRODUCT_NAME 103
#define IDS_CLASS_FORMAT 109
