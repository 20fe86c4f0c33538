#pragma once
// Resource identifiers of the key bindings part of the commands subsystem.
