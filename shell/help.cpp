#include "shell/help.h"

#include "core/app_context.h"
#include "core/startup.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm {
namespace {

// The home page (string 148) + "help/" + the topic + ".html".
std::string HelpPageAddress(unsigned topic) {
  return LoadText(IDS_HOME_PAGE) + "help/" + std::to_string(topic) + ".html";
}

std::string HelpFile(const AppContext& app) {
  return ProgramFile(app, "QM.hlp");
}

}  // namespace

bool ShowHelp(AppContext& app, unsigned topic) {
  const std::string file = HelpFile(app);
  if (app.shell.file_exists(file) && app.shell.show_help_topic(app.main_window, file, topic))
    return true;
  // In the user's browser, by the association of the page; RunProgram reports a failure.
  return app.shell.open_document(app, HelpPageAddress(topic)) > 32;
}

void CloseHelp(AppContext& app) {
  const std::string file = HelpFile(app);
  if (app.shell.file_exists(file)) app.shell.quit_help(app.main_window, file);
}

}  // namespace qm
