#pragma once
// Resource identifiers of the file operations (engine).
