#pragma once
// Resource identifiers of the favorites part of the commands subsystem.
