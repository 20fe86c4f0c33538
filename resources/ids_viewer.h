#pragma once
// Resource identifiers of the viewer part (own strings from 14300, dialogs and controls from 9300).
