// The address bar of a running window, typed into with real key input: paths that name nothing,
// Japanese text, shortcuts, the history list behind back and forward, and the focus at start.
#include "tab_window_support.h"

#include "core/messages.h"
#include "tests/shortcut_file.h"

namespace {

using namespace qmt;

constexpr unsigned kGoBack = 32886, kGoForward = 32887;
constexpr unsigned kFlag3AddressBarHidden = 1u << 19;

std::wstring Wide(const std::string& ansi) {
  const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                    nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), w.data(), n);
  return w;
}

std::wstring WideUtf8(const std::string& utf8) { return Wide(Ansi(utf8)); }

std::string Readable(const std::wstring& w) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr,
                      nullptr);
  return out.size() > 60 ? out.substr(0, 60) + "..." : out;
}

std::string SelectedTab(HWND row) {
  const TabRow t = TabItems(row);
  return t.selected >= 0 && t.selected < static_cast<int>(t.items.size()) ? t.items[t.selected]
                                                                           : std::string();
}

std::wstring EditText(HWND edit) {
  wchar_t text[1100] = {};
  DWORD_PTR got = 0;
  SendMessageTimeoutW(edit, WM_GETTEXT, 1100, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      kStepLimit, &got);
  return text;
}

// Clicks into the address bar's text field, selects what it holds and types over it. A listing
// that ends meanwhile moves the focus to its list, so the typing is checked and tried again.
bool TypeIntoAddressBar(HWND main, const std::wstring& text, bool enter) {
  HWND edit = AddressEditOf(main);
  RECT r;
  if (!edit || !GetWindowRect(edit, &r)) return false;
  const size_t limit = 520;
  const std::wstring expected = text.substr(0, limit);
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!MouseClick({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, false)) return false;
    if (!WaitUntil([&] { return FocusOfThread(main) == edit; }, 1500)) continue;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(edit, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, kStepLimit, &ignored);
    if (!TypeText(text)) return false;
    if (EditText(edit) != expected || FocusOfThread(main) != edit) continue;
    return !enter || PressKey(VK_RETURN);
  }
  return false;
}

bool AddressShows(HWND main, const std::string& text) {
  return WaitUntil([&] { return WindowTitle(AddressEditOf(main)) == text; }, kStepLimit);
}

struct AddressList {
  std::vector<std::string> entries;
  int selected = -1;
};

AddressList ReadAddressList(HWND main) {
  AddressList list;
  HWND bar = AddressBarOf(main);
  DWORD_PTR n = 0;
  if (!SendMessageTimeoutA(bar, CB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, kStepLimit, &n)) return list;
  for (int i = 0; i < static_cast<int>(n); ++i) {
    // The combo box is a UTF-16 control; across processes its entries come over as they are.
    wchar_t text[600] = {};
    DWORD_PTR got = 0;
    SendMessageTimeoutW(bar, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        kStepLimit, &got);
    char ansi[1200] = {};
    WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, sizeof ansi, nullptr, nullptr);
    list.entries.push_back(ansi);
  }
  DWORD_PTR sel = 0;
  SendMessageTimeoutA(bar, CB_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, kStepLimit, &sel);
  list.selected = static_cast<int>(sel);
  return list;
}

std::string DescribeList(const AddressList& list) {
  std::string out;
  for (size_t i = 0; i < list.entries.size(); ++i)
    out += (static_cast<int>(i) == list.selected ? " *" : " ") + Utf8(list.entries[i]);
  return out;
}

// Texts that name nothing must leave the window answering, each with its defined result: the
// deepest existing part below the current folder opens, an invalid text gives the current path
// back. The folder names hold characters whose second byte is a backslash.
TEST(AddressBar, TypedTextsThatNameNothingLeaveTheWindowAnswering) {
  Sandbox box("address_typed_nothing");
  PrepareDriveWindow(box, "Flag=" + std::to_string(kFlagDefault | kSameTab) + "\r\n");
  const std::string cur = box.MakeDir("cur");
  const std::string sub = box.MakeDir("cur\\sub");
  const std::string hyou = cur + "\\" + Ansi("表");
  CreateDirectoryA(hyou.c_str(), nullptr);
  Running r = StartWith(box, Quoted(cur), 1);
  QM_STEP(box, r.row && AddressEditOf(r.main), "window with its address bar");

  struct Case {
    std::wstring typed;
    std::string tab, address;
  };
  const Case cases[] = {
      {L"zz\\q", "cur", cur},
      {WideUtf8("予定"), "cur", cur},
      {WideUtf8("ソフト\\予定"), "cur", cur},
      {WideUtf8("表\\x"), Ansi("表"), hyou},
      {L"sub\\none\\deeper", "sub", sub},
      {L"sub\\con\\x", "cur", cur},               // a device name inside: no valid path
      {L"\"" + Wide(cur) + L"\\x\"", "cur", cur},  // quoted: no valid path
      {L"\"" + Wide(cur) + L"\\x", "cur", cur},     // an opening quote only
      {L"\"" + Wide(cur) + L"\\sub\"", "cur", cur},
      {std::wstring(600, L'a'), "cur", cur},      // cut to the bar's limit, then walked up
  };
  for (const Case& c : cases) {
    const std::string what = "\"" + Readable(c.typed) + "\"";
    QM_STEP(box, TypeIntoAddressBar(r.main, c.typed, true),
            "type " + what + ", focus on " + ClassOf(FocusOfThread(r.main)));
    QM_STEP(box, Answers(r.main, 3000), "the window answers after Enter on " + what);
    QM_STEP(box, TabsAre(r.row, {c.tab}, 0), "tab after Enter: " + Describe(r.row));
    QM_STEP(box, AddressShows(r.main, c.address),
            "address bar shows " + Utf8(c.address) + ": " + Utf8(WindowTitle(AddressEditOf(r.main))));
    if (c.tab != "cur") {
      QM_STEP(box, TypeIntoAddressBar(r.main, Wide(cur), true), "type the start folder");
      QM_STEP(box, TabsAre(r.row, {"cur"}, 0), "back in cur: " + Describe(r.row));
    }
  }
  CloseDriveWindow(box, r.main);
}

// Japanese typed into the bar arrives whole, from the keyboard and from an input method, which
// hands its result over as WM_IME_CHAR with both bytes of a character in one message.
TEST(AddressBar, JapaneseTypedIntoTheBarReadsBackUnchanged) {
  Sandbox box("address_japanese");
  PrepareDriveWindow(box, "");
  Running r = StartWith(box, Quoted(box.MakeDir("a")), 1);
  HWND edit = AddressEditOf(r.main);
  QM_STEP(box, edit != nullptr, "address bar edit field");
  const std::string typed = Ansi("予定表ソフトabc");
  QM_STEP(box, TypeIntoAddressBar(r.main, Wide(Ansi("x")), false), "focus the bar");
  // The retrying helper compares what it typed, so the keys go in here without it.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(edit, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, kStepLimit, &ignored);
  TypeText(Wide(typed));
  EXPECT_TRUE(AddressShows(r.main, typed)) << "keyboard: " << Utf8(WindowTitle(edit));

  SendMessageTimeoutA(edit, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, kStepLimit, &ignored);
  SendMessageTimeoutA(edit, WM_CLEAR, 0, 0, SMTO_ABORTIFHUNG, kStepLimit, &ignored);
  const std::string ime = Ansi("表示ｱ");  // two double-byte characters and a single-byte kana
  for (size_t i = 0; i < ime.size();) {
    const auto lead = static_cast<unsigned char>(ime[i]);
    const bool pair = IsDBCSLeadByte(lead) && i + 1 < ime.size();
    const WPARAM code = pair ? (lead << 8) | static_cast<unsigned char>(ime[i + 1]) : lead;
    PostMessageA(edit, WM_IME_CHAR, code, 1);
    i += pair ? 2 : 1;
  }
  EXPECT_TRUE(AddressShows(r.main, ime)) << "input method: " << Utf8(WindowTitle(edit));
  CloseDriveWindow(box, r.main);
}

// After back and forward the list's selected entry and the text are the folder gone to.
TEST(AddressBar, TheSelectedHistoryEntryFollowsBackAndForward) {
  struct Case {
    unsigned flag;
    std::vector<const char*> after_back;  // entries, newest first
    int back_selected;
    int forward_selected;
    const char* after_forward;
  };
  const Case cases[] = {
      // New tabs: the folder gone back to stays shown in its tab, so nothing is dropped.
      {kFlagDefault, {"c", "b", "a"}, 1, 0, "c"},
      // Same tab: going back re-adds b, which drops the newer c; forward has nowhere to go.
      {kFlagDefault | kSameTab, {"b", "a"}, 0, 0, "b"},
  };
  for (const Case& c : cases) {
    Sandbox box("address_history");
    PrepareDriveWindow(box, "Flag=" + std::to_string(c.flag) + "\r\n");
    const std::string a = box.MakeDir("a"), b = box.MakeDir("b"), cc = box.MakeDir("c");
    auto full = [&](const char* name) { return box.root() + "\\" + name; };
    Running r = StartWith(box, Quoted(a), 1);
    QM_STEP(box, AddressEditOf(r.main) != nullptr, "address bar");
    for (const std::string& folder : {b, cc}) {
      QM_STEP(box, TypeIntoAddressBar(r.main, Wide(folder), true), "type " + folder);
      QM_STEP(box, AddressShows(r.main, folder), "address bar shows " + folder);
    }
    QM_STEP(box, WaitUntil([&] { return SelectedTab(r.row) == "c"; }, kStepLimit),
            "c shown: " + Describe(r.row));
    std::vector<std::string> expected;
    for (const char* e : c.after_back) expected.push_back(full(e));

    PostCommand(r.main, kGoBack);
    QM_STEP(box, AddressShows(r.main, b), "text after back");
    QM_STEP(box, WaitUntil([&] {
      const AddressList l = ReadAddressList(r.main);
      return l.entries == expected && l.selected == c.back_selected;
    }, kStepLimit), "list after back:" + DescribeList(ReadAddressList(r.main)));

    PostCommand(r.main, kGoForward);
    QM_STEP(box, AddressShows(r.main, full(c.after_forward)), "text after forward");
    QM_STEP(box, WaitUntil([&] { return ReadAddressList(r.main).selected == c.forward_selected; },
                           kStepLimit), "list after forward:" + DescribeList(ReadAddressList(r.main)));
    CloseDriveWindow(box, r.main);
  }
}

// A shortcut to a folder opens that folder, typed or handed over; a shortcut to anything else
// is opened by the shell and no tab changes.
TEST(AddressBar, ShortcutsToFoldersOpenTheirTargets) {
  qmtest::Ole ole;
  Sandbox box("address_shortcuts");
  PrepareDriveWindow(box, "Flag=" + std::to_string(kFlagDefault | kSameTab) + "\r\n");
  const std::string cur = box.MakeDir("cur");
  const std::string target = box.MakeDir("far\\target");
  const std::string mark = box.root() + "\\ran.txt";
  box.WriteFile(cur + "\\mark.bat", "@echo ran> \"" + mark + "\"\r\n");
  QM_STEP(box, qmtest::MakeShortcut(cur + "\\to target.lnk", target), "shortcut to a folder");
  QM_STEP(box, qmtest::MakeShortcut(cur + "\\to bat.lnk", cur + "\\mark.bat"),
          "shortcut to a program");
  Running r = StartWith(box, Quoted(cur), 1);
  QM_STEP(box, AddressEditOf(r.main) != nullptr, "address bar");

  QM_STEP(box, TypeIntoAddressBar(r.main, Wide(cur + "\\to target.lnk"), true), "type the path");
  QM_STEP(box, TabsAre(r.row, {"target"}, 0), "typed shortcut path: " + Describe(r.row));
  QM_STEP(box, AddressShows(r.main, target), "address bar shows the target");

  QM_STEP(box, TypeIntoAddressBar(r.main, Wide(cur), true), "back to cur");
  QM_STEP(box, TabsAre(r.row, {"cur"}, 0), Describe(r.row));
  QM_STEP(box, TypeIntoAddressBar(r.main, L"to target.lnk", true), "type the name");
  QM_STEP(box, TabsAre(r.row, {"target"}, 0), "typed shortcut name: " + Describe(r.row));

  // Handed over by another start: a new tab of the target, not of the shortcut.
  QM_STEP(box, SendCarriedText(r.main, qm::UM_OPEN_FOLDER, cur + "\\to target.lnk"), "hand over");
  QM_STEP(box, WaitUntil([&] {
    return TabItems(r.row).items == std::vector<std::string>{"target", "target"};
  }, kStepLimit), "handed-over shortcut: " + Describe(r.row));

  QM_STEP(box, TypeIntoAddressBar(r.main, Wide(cur + "\\to bat.lnk"), true), "type the other");
  QM_STEP(box, WaitUntil([&] { return Exists(mark); }, 15000), "the shortcut's program ran");
  EXPECT_EQ(TabItems(r.row).items, (std::vector<std::string>{"target", "target"}));
  CloseDriveWindow(box, r.main);
}

TEST(AddressBar, TheFocusIsInTheBarAfterStartUnlessItIsHidden) {
  for (const bool hidden : {false, true}) {
    Sandbox box("address_focus");
    PrepareDriveWindow(box, hidden ? "Flag3=" + std::to_string(kFlag3AddressBarHidden) + "\r\n"
                                   : std::string());
    Running r = StartWith(box, Quoted(box.MakeDir("a")), 1);
    QM_STEP(box, r.row != nullptr, "window");
    QM_STEP(box, NamesBecome(r.main, {}), "listing done");
    HWND want = hidden ? ShownList(r.main) : AddressEditOf(r.main);
    QM_STEP(box, want != nullptr, "focus target exists");
    Sleep(500);  // let everything the start posted run
    QM_STEP(box, FocusOfThread(r.main) == want,
            std::string(hidden ? "list" : "address bar") + " has the focus, not " +
                ClassOf(FocusOfThread(r.main)));
    CloseDriveWindow(box, r.main);
  }
}

}  // namespace
