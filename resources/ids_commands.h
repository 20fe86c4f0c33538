#pragma once
// Resource identifiers of the commands subsystem.
