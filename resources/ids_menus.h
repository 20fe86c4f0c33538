#pragma once
// Resource identifiers of the menus part of the commands subsystem.
