#pragma once
// Resource identifiers of the file operations (engine).

// Messages of the engine (the location code of each report is the engine's, see copy_engine.cpp).
#define IDS_ENGINE_FOLDER_OVER_FILE 8000
#define IDS_ENGINE_FOLDER_CREATE_FAILED 8001
#define IDS_ENGINE_COPY_FAILED 8002
#define IDS_ENGINE_MOVE_FAILED 8003
#define IDS_ENGINE_REMOVE_FAILED 8004
#define IDS_ENGINE_TITLE_COPY 8005
#define IDS_ENGINE_TITLE_MOVE 8006
#define IDS_ENGINE_PROGRESS 8007
#define IDS_ENGINE_QUESTION 8008
// Captions of the question's condition button, in the order of the standard conditions.
#define IDS_ENGINE_CONDITION_NEWER 8010
#define IDS_ENGINE_CONDITION_OLDER 8011
#define IDS_ENGINE_CONDITION_TARGET 8012
#define IDS_ENGINE_CONDITION_SOURCE 8013

// The overwrite question.
#define IDD_OVERWRITE 8020
#define IDC_OW_TEXT 8021
#define IDC_OW_CONDITION 8022
#define IDC_OW_CONDITIONS 8023
#define IDC_OW_ALL 8024
#define IDC_OW_HELP 8025
// The conditions dialog.
#define IDD_CONDITIONS 8030
#define IDC_CD_NEWER 8031
#define IDC_CD_OLDER 8032
#define IDC_CD_TARGET 8033
#define IDC_CD_SOURCE 8034
#define IDC_CD_ALL 8035
#define IDC_CD_STANDARD 8036
#define IDC_CD_HELP 8037
