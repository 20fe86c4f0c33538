#pragma once
// Resource identifiers of the attrs part (own strings from 14600, dialogs and controls from 9600).
