#pragma once
// Resource identifiers of the folderview subsystem.
