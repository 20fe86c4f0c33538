#pragma once
// Resource identifiers of the tabs subsystem.
