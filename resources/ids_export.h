#pragma once
// Resource identifiers of the export part (own strings from 14700, dialogs and controls from 9700).
