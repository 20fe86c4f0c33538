#pragma once
// Resource identifiers of the rename part (own strings from 14400, dialogs and controls from 9400).
