#pragma once
// Resource identifiers of the keydialog part of the commands subsystem.
