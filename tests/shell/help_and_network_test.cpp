// Help and the network drive dialogs as the commands reach them: the help file through the help
// viewer, else the topic's page in the browser; the dialogs owned by the main window for disk
// resources. The viewer, the browser and the dialogs are the test's own recorders, because
// these machines have neither help files nor a network.
#include <gtest/gtest.h>
#include <windows.h>
#include <winnetwk.h>

#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "core/app_context.h"
#include "core/main_window_commands.h"
#include "core/startup.h"
#include "settings/message_box.h"
#include "shell/help.h"
#include "tests/folderview/temp_folder.h"

namespace {


// Filled by the handlers the fixture installs. Assigning {} empties all the lists in place, so one
// test can run several cases and compare whole vectors each time.
struct Recorded {
  std::vector<std::string> topics;  // "file#topic" shown by the viewer
  std::vector<std::string> quits;
  std::vector<std::string> pages;
  std::vector<std::pair<HWND, DWORD>> connects, disconnects;
};

// Puts recording handlers into the context's shell hooks, so a command runs its real path up to
// the point where a viewer, browser or dialog would open. The handlers hold pointers into the
// fixture and read viewer_works_ and browser_works_ when called, so a test may change either flag
// after construction.
class HelpAndNetwork : public ::testing::Test {
 protected:
  HelpAndNetwork() : program_("help_prog") {
    app_.instance = GetModuleHandleA(nullptr);
    app_.program_folder = program_.path();
    // A made-up handle that belongs to no window. It is nonzero so that the dialog tests can tell
    // it from a missing owner, and the recorders just store it.
    app_.main_window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
    // Commands need a tab; no window is touched by these ones.
    app_.tabs.set.Append(program_.path());
    Recorded* r = &rec_;
    app_.shell.show_help_topic = [r, this](HWND, const std::string& file, unsigned topic) {
      r->topics.push_back(file + "#" + std::to_string(topic));
      return viewer_works_;
    };
    app_.shell.quit_help = [r](HWND, const std::string& file) { r->quits.push_back(file); };
    // The result follows the ShellExecute convention, where values above 32 mean success: 42
    // passes as a start and 2 as a failure. The last error is set before returning, as a failed
    // start would leave it.
    app_.shell.open_document = [r, this](qm::AppContext&, const std::string& page) -> uintptr_t {
      r->pages.push_back(page);
      if (!browser_works_) SetLastError(ERROR_FILE_NOT_FOUND);
      return browser_works_ ? 42 : 2;
    };
    app_.shell.connect_dialog = [r](HWND owner, DWORD type) {
      r->connects.emplace_back(owner, type);
      return static_cast<DWORD>(NO_ERROR);
    };
    app_.shell.disconnect_dialog = [r](HWND owner, DWORD type) {
      r->disconnects.emplace_back(owner, type);
      return static_cast<DWORD>(NO_ERROR);
    };
  }
  std::string HelpFilePath() const { return program_.path() + "\\QM.hlp"; }
  // An empty file is enough, because the viewer is a recorder that never reads it. The ASSERT
  // leaves just this helper when it fails; the calling test goes on.
  void MakeHelpFile() {
    HANDLE h =
        CreateFileA(HelpFilePath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
  }

  qmtest::TempFolder program_;
  qm::AppContext app_;
  Recorded rec_;
  bool viewer_works_ = true;
  bool browser_works_ = true;
};

constexpr const char* kContentsPage = "https://quillmark.example.org/help/22.html";

TEST_F(HelpAndNetwork, HelpCommandUsesTheHelpFileOrFallsBackToTheTopicsPage) {
  struct Case {
    const char* what;
    bool help_file;
    bool viewer_works;
    // The temporary folder's path is known at run time, so the table holds the tail and the loop
    // puts the folder in front: "\\QM.hlp#22" becomes the full path, "#" and the topic number.
    std::vector<std::string> topics;  // relative to the program folder
    std::vector<std::string> pages;
  };
  const Case cases[] = {
      {"no help file: the page of topic 22", false, true, {}, {kContentsPage}},
      {"the help file at topic 22", true, true, {"\\QM.hlp#22"}, {}},
      {"a help file the viewer cannot show: the page",
       true,
       false,
       {"\\QM.hlp#22"},
       {kContentsPage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the file an earlier case made, so the order of the cases does not matter. In the
    // first case there is nothing to delete and the failure is ignored.
    DeleteFileA(HelpFilePath().c_str());
    if (c.help_file) MakeHelpFile();
    rec_ = {};
    viewer_works_ = c.viewer_works;
    EXPECT_TRUE(qm::ExecuteCommand(app_, CMD_HELP));
    std::vector<std::string> topics;
    for (const std::string& t : c.topics) topics.push_back(program_.path() + t);
    EXPECT_EQ(rec_.topics, topics);
    EXPECT_EQ(rec_.pages, c.pages);
  }
}

// No help file exists in this fixture's folder, so the contents show up as a recorded page. A
// false result from ParseSwitches is what ends the start.
TEST_F(HelpAndNetwork, TheHelpSwitchShowsTheContentsAndEndsTheStart) {
  for (const char* line : {"/H", "/h"}) {
    SCOPED_TRACE(line);
    rec_ = {};
    std::string text = line;
    EXPECT_FALSE(qm::ParseSwitches(app_, text));
    EXPECT_EQ(rec_.pages, std::vector<std::string>{kContentsPage});
  }
}

// The start of the page reports its own failure (one report, from the gate of program starts).
TEST_F(HelpAndNetwork, APageThatCannotBeOpenedIsAFailure) {
  browser_works_ = false;
  EXPECT_FALSE(qm::ShowHelp(app_, 22));
  EXPECT_EQ(rec_.pages, std::vector<std::string>{kContentsPage});
}

// The same call is made before and after the file appears, so the file's presence is the one thing
// that differs.
TEST_F(HelpAndNetwork, TheViewerIsToldToQuitOnlyWhenThereIsAHelpFile) {
  qm::CloseHelp(app_);
  EXPECT_TRUE(rec_.quits.empty());
  MakeHelpFile();
  qm::CloseHelp(app_);
  EXPECT_EQ(rec_.quits, std::vector<std::string>{HelpFilePath()});
}

TEST_F(HelpAndNetwork, NetworkDriveCommandsOpenTheirDialogsForDisksOwnedByTheMainWindow) {
  EXPECT_TRUE(qm::ExecuteCommand(app_, CMD_NETWORK_CONNECT));
  using Calls = std::vector<std::pair<HWND, DWORD>>;
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(rec_.connects, (Calls{{app_.main_window, RESOURCETYPE_DISK}}));
  EXPECT_TRUE(rec_.disconnects.empty());
  EXPECT_TRUE(qm::ExecuteCommand(app_, CMD_NETWORK_DISCONNECT));
  EXPECT_EQ(rec_.disconnects, (Calls{{app_.main_window, RESOURCETYPE_DISK}}));
  // Still one entry from the first command: disconnecting did not open the connect dialog as well.
  EXPECT_EQ(rec_.connects.size(), 1u);
}

// Uses a fresh context, since the fixture's own already has a tab. Its hooks record too, so a
// command that ran by mistake would leave an entry instead of opening a real browser or dialog.
TEST_F(HelpAndNetwork, WithoutATabTheCommandsDoNothing) {
  qm::AppContext empty;
  Recorded* r = &rec_;
  empty.shell.open_document = [r](qm::AppContext&, const std::string& page) -> uintptr_t {
    r->pages.push_back(page);
    return 42;
  };
  empty.shell.connect_dialog = [r](HWND owner, DWORD type) {
    r->connects.emplace_back(owner, type);
    return static_cast<DWORD>(NO_ERROR);
  };
  EXPECT_FALSE(qm::ExecuteCommand(empty, CMD_HELP));
  EXPECT_FALSE(qm::ExecuteCommand(empty, CMD_NETWORK_CONNECT));
  EXPECT_TRUE(rec_.pages.empty());
  EXPECT_TRUE(rec_.connects.empty());
}

}  // namespace
