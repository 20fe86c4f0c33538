#pragma once
// Resource identifiers of the open part (own strings from 14000, dialogs and controls from 9000).
