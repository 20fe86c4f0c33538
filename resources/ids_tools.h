#pragma once
// Resource identifiers of the tools part (own strings from 14100, dialogs and controls from 9100).
