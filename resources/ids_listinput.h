#pragma once
// Resource identifiers of the listinput part (own strings from 14200, dialogs and controls from 9200).
