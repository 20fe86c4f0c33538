#pragma once
// Resource identifiers of the settings subsystem.
