#pragma once
// Resource identifiers shared by the resource script and the code; one header per subsystem.
#include "resources/ids_core.h"
#include "resources/ids_settings.h"
#include "resources/ids_folderview.h"
#include "resources/ids_tabs.h"
#include "resources/ids_commands.h"
#include "resources/ids_shell.h"
#include "resources/ids_fileops_engine.h"
#include "resources/ids_fileops_jobs.h"
#include "resources/ids_fileops_delete.h"
#include "resources/ids_fileops_clipboard.h"
