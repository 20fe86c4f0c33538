#pragma once
// Help: the help file "QM.hlp" beside the program, opened at a topic by the help viewer; without
// it (or when the viewer cannot show it) the topic's web page under the program's home page,
// in the user's browser.
#include <string>

namespace qm {

struct AppContext;

// The topic of the help command and of the /H switch.
constexpr unsigned kHelpTopicContents = 22;

// False when neither the help file nor the page could be opened (the page's failure is
// reported).
bool ShowHelp(AppContext& app, unsigned topic);
// At exit: tells the help viewer to quit when the help file exists.
void CloseHelp(AppContext& app);

}  // namespace qm
