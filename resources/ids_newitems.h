#pragma once
// Resource identifiers of the newitems part (own strings from 14500, dialogs and controls from 9500).
