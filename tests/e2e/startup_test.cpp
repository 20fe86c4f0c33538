// Start-up, single instance and the end of the program, driven from outside like a user.
#include "e2e_windows.h"

#include "core/messages.h"

namespace {

using namespace qmt;

// GetTempPathA ends the path with a backslash, so callers append a bare name such as "_qmZ~"
// directly. If the call fails, the zeroed buffer yields an empty string.
std::string TempFolder() {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  return temp;
}

// The prepared settings folder of one window per drive, and the work folder of the Z instance.
struct Prepared {
  // Has to run before the first Start of a test: the settings must be in place when the program
  // reads them, and a leftover work folder must not be mistaken for a new one.
  explicit Prepared(Sandbox& box, const std::string& extra_main_ini = "")
      : box(box), data(PrepareDriveWindow(box, extra_main_ini)) {
    work_z = TempFolder() + "_qmZ~";
    RemoveTree(work_z);  // left behind by a killed run
  }
  std::string main_ini() const { return data + "\\qm.ini"; }
  // A reference, so the Sandbox must outlive this object; the tests declare box first, which makes
  // it the later of the two to be destroyed.
  Sandbox& box;
  std::string data, work_z;
};

TEST(Startup, FolderOnDriveZStartsTheZInstanceAndCleansUpOnClose) {
  Sandbox box("startup_z");
  Prepared prep(box);
  const std::string folder = box.MakeDir("start here");  // a blank, no quotes
  Process& qm = box.Start(folder);
  HWND main = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, main != nullptr, "main window of class QMClassWindowZ appears");
  EXPECT_EQ(ProcessOf(main), qm.pid);
  EXPECT_TRUE(Exists(prep.work_z)) << prep.work_z;
  // The window can be found before it is shown, so visibility is polled as a step of its own.
  QM_STEP(box, WaitUntil([&] { return IsWindowVisible(main) != 0; }, kStepLimit),
          "window is shown once start-up completes");
  // The program must have ended before the checks below: they look at what the exit removes and
  // what it saves.
  CloseAndExpectCleanEnd(box, qm, main);
  EXPECT_FALSE(Exists(prep.work_z)) << "work folder removed at exit";
  EXPECT_EQ(IniValue(prep.main_ini(), "Drives", "DriveCount"), "1");
  EXPECT_EQ(IniValue(prep.main_ini(), "Drives", "Drive0"), "Z:\\");
  const std::string state = prep.data + "\\qmZ.ini";
  // Just the presence of the keys is checked, since the values depend on where the window happened
  // to open.
  for (const char* key : {"Left", "Top", "Width", "Height", "WinMode"})
    EXPECT_NE(IniValue(state, "Config", key), kMissing) << key << " missing in " << state;
}

TEST(Startup, SecondStartForTheSameDriveHandsOverAndEnds) {
  Sandbox box("startup_second");
  Prepared prep(box);
  const std::string first = box.MakeDir("first");
  const std::string second = box.MakeDir("second one");
  // This reference is used again after the second Start, so Sandbox has to keep earlier Process
  // objects in place when it adds one.
  Process& qm = box.Start(first);
  HWND main = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, main != nullptr, "first instance appears");
  // Taken before the start, so the span includes creating the process. Unsigned subtraction stays
  // right when the counter wraps: from 0xFFFFFFF0 to 0x10 it gives 32.
  const DWORD started = GetTickCount();
  // The quotes keep the blank in "second one" from splitting the path; an unquoted path follows as
  // the second argument.
  Process& again = box.Start("\"" + second + "\" " + first);
  // A value that the check below rejects, so the test passes only if WaitExit has stored a real
  // exit code of 0.
  DWORD code = 1234;
  QM_STEP(box, WaitExit(again, kStepLimit, &code), "second process ends");
  const DWORD took = GetTickCount() - started;
  ::testing::Test::RecordProperty("handover_ms", static_cast<int>(took));
  std::printf("second start ended after %lu ms\n", static_cast<unsigned long>(took));
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(qm.Running());
  EXPECT_EQ(WaitWindow(kClassZ, "", 0), main) << "the first window still serves drive Z";
  CloseAndExpectCleanEnd(box, qm, main);
}

TEST(Startup, SecondStartWithoutArgumentsOnlyRestoresTheRunningWindow) {
  Sandbox box("startup_restore");
  Prepared prep(box, "[Drives]\r\nDriveCount=1\r\nDrive0=Z:\\\r\n");
  Process& qm = box.Start(box.MakeDir("here"));
  HWND main = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, main != nullptr, "first instance appears");
  QM_STEP(box, WaitUntil([&] { return IsWindowVisible(main) != 0; }, kStepLimit), "shown");
  // Takes the same way as the minimise button of the title bar. Posting returns at once, which is
  // why the next step polls for the result.
  PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  QM_STEP(box, WaitUntil([&] { return IsIconic(main) != 0; }, kStepLimit), "minimised");
  // Minimising keeps the placement first.
  EXPECT_NE(IniValue(prep.data + "\\qmZ.ini", "Config", "Width"), kMissing);
  Process& again = box.Start("");
  DWORD code = 1234;
  QM_STEP(box, WaitExit(again, kStepLimit, &code), "second process ends");
  EXPECT_EQ(code, 0u);
  QM_STEP(box, WaitUntil([&] { return IsIconic(main) == 0; }, kStepLimit),
          "running window restored");
  CloseAndExpectCleanEnd(box, qm, main);
}

TEST(Startup, HelpSwitchEndsAtOnce) {
  Sandbox box("startup_help");
  Prepared prep(box);
  for (const char* sw : {"/h ", "/H "}) {
    // The folder would open a Z window if the switch were not obeyed. The checks below look for
    // its three traces: the window, the work folder and qmZ.ini.
    Process& qm = box.Start(sw + box.MakeDir("ignored"));
    DWORD code = 1234;
    QM_STEP(box, WaitExit(qm, kStepLimit, &code), "process ends at once");
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(WaitWindow(kClassZ, "", 0), nullptr) << sw;
    EXPECT_FALSE(Exists(prep.work_z)) << sw;
    EXPECT_FALSE(Exists(prep.data + "\\qmZ.ini")) << "no window state written for " << sw;
  }
}

TEST(Startup, NoExtrasSwitchStartsInTheFolderThatFollows) {
  Sandbox box("startup_noextras");
  Prepared prep(box);
  // The path has a blank and no quotes, so everything after the switch has to be taken as one
  // folder.
  Process& qm = box.Start("/N " + box.MakeDir("after switch"));
  HWND main = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, main != nullptr, "the folder after /N decides the instance");
  CloseAndExpectCleanEnd(box, qm, main);
}

TEST(Startup, PostUpdateStartRemovesTheUpdateProgram) {
  Sandbox box("startup_update");
  Prepared prep(box, "[Drives]\r\nDriveCount=1\r\nDrive0=Z:\\\r\n");
  const std::string updater = box.program_dir() + "\\QMUPDATE.EXE";
  // ASSERT ends the test if the file cannot be written; otherwise the later check that it is gone
  // would pass without the program having removed anything.
  ASSERT_TRUE(box.WriteFile(updater, "MZ"));
  // No folder is named here, so the Z window has to come from the [Drives] list prepared above.
  Process& qm = box.Start("/U");
  HWND main = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, main != nullptr, "starts normally from the remembered drive");
  // Checked once, without waiting: the removal has to be done by the time the main window can be
  // found.
  EXPECT_FALSE(Exists(updater));
  CloseAndExpectCleanEnd(box, qm, main);
}

TEST(Startup, LeadBringsBackTheOtherRememberedDriveWindows) {
  Sandbox box("startup_relaunch");
  Prepared prep(box, "[Drives]\r\nDriveCount=2\r\nDrive0=Z:\\\r\nDrive1=C:\\\r\n");
  Process& qm = box.Start("");
  HWND main = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, main != nullptr, "the first remembered drive starts");
  HWND c = WaitWindow("QMClassWindowC", "", kStartLimit);
  QM_STEP(box, c != nullptr, "the lead re-launched the window of drive C");
  EXPECT_NE(ProcessOf(c), qm.pid);
  // The sandbox did not start this process and has handed out no Process for it, so it is closed
  // through its window and watched by its handle.
  PostMessageA(c, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(c, kStepLimit), "drive C window closes");
  CloseAndExpectCleanEnd(box, qm, main);
}

}  // namespace

namespace {

using namespace qmt;

TEST(Startup, CloseAllEndsEveryInstanceAndRemembersThem) {
  Sandbox box("startup_close_all");
  Prepared prep(box);
  Process& z = box.Start(box.MakeDir("on z"));
  HWND wz = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, wz != nullptr, "instance Z appears");
  // Started through the sandbox instead of by the lead, so that its exit code can be read as well.
  Process& c = box.Start("C:\\");
  HWND wc = WaitWindow("QMClassWindowC", "", kStartLimit);
  QM_STEP(box, wc != nullptr, "instance C appears");
  // "すべて閉じる" from the system menu of Z.
  PostMessageA(wz, WM_SYSCOMMAND, 105, 0);
  DWORD code = 1234;
  QM_STEP(box, WaitExit(c, kStepLimit, &code), "instance C ends");
  EXPECT_EQ(code, 0u);
  QM_STEP(box, WaitExit(z, kStepLimit, &code), "instance Z ends");
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(IniValue(prep.main_ini(), "Drives", "DriveCount"), "2");
  // C: comes before Z: although Z was started first, so the list is expected in drive order and
  // not in starting order.
  EXPECT_EQ(IniValue(prep.main_ini(), "Drives", "Drive0"), "C:\\");
  EXPECT_EQ(IniValue(prep.main_ini(), "Drives", "Drive1"), "Z:\\");
  EXPECT_FALSE(Exists(TempFolder() + "_qmC~"));
  EXPECT_FALSE(Exists(prep.work_z));
}

}  // namespace

namespace {

using namespace qmt;

TEST(Startup, WithUnionOneWindowServesEveryDrive) {
  Sandbox box("startup_union");
  Prepared prep(box);
  // Has to come after Prepared, which sets up the settings folder, and before Start, because the
  // mode decides which window class the program uses.
  box.WriteFile(prep.main_ini(), "[Config]\r\nUnion=1\r\n");
  // In this mode the work folder carries no drive letter, so the clean-up in Prepared does not
  // cover it.
  const std::string work = TempFolder() + "_qm~";
  RemoveTree(work);
  Process& qm = box.Start(box.MakeDir("z side"));
  HWND main = WaitWindow("QMClassWindow", "", kStartLimit);
  QM_STEP(box, main != nullptr, "the one window of class QMClassWindow appears");
  EXPECT_TRUE(Exists(work)) << work;
  // A folder on another drive goes to the same window.
  Process& again = box.Start("C:\\");
  DWORD code = 1234;
  QM_STEP(box, WaitExit(again, kStepLimit, &code), "start for drive C hands over and ends");
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(WaitWindow("QMClassWindowC", "", 0), nullptr);
  EXPECT_EQ(WaitWindow("QMClassWindow", "", 0), main);
  CloseAndExpectCleanEnd(box, qm, main);
  EXPECT_FALSE(Exists(work));
  EXPECT_EQ(IniValue(prep.main_ini(), "Drives", "DriveCount"), kMissing) << "no drive list";
}

}  // namespace

namespace {

using namespace qmt;

// The timeout keeps a hung program from blocking the test. The answer then stays 0, which reads as
// "not the lead", and a surrounding WaitUntil can simply ask again.
LRESULT IsLead(HWND w) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(w, qm::UM_IS_LEAD, 0, 0, SMTO_ABORTIFHUNG, kStepLimit, &answer);
  return static_cast<LRESULT>(answer);
}

TEST(Startup, TheLeadRoleMovesToAnotherInstanceWhenTheLeadCloses) {
  Sandbox box("startup_lead");
  Prepared prep(box);
  Process& z = box.Start(box.MakeDir("lead"));
  HWND wz = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, wz != nullptr, "instance Z appears");
  // C is started only after Z holds the role; with both starting together, C could take it first
  // and the expectations below would be reversed.
  QM_STEP(box, WaitUntil([&] { return IsLead(wz) == 1; }, kStepLimit), "Z, alone, is the lead");
  Process& c = box.Start("C:\\");
  HWND wc = WaitWindow("QMClassWindowC", "", kStartLimit);
  QM_STEP(box, wc != nullptr, "instance C appears");
  QM_STEP(box, WaitUntil([&] { return IsWindowVisible(wc) != 0; }, kStepLimit), "C started");
  // C comes first in order, but Z already leads: C stays a follower.
  EXPECT_EQ(IsLead(wc), 0);
  EXPECT_EQ(IsLead(wz), 1);
  CloseAndExpectCleanEnd(box, z, wz);
  // Asked once, right after the process of Z has ended: the handover has to be finished before the
  // old lead exits.
  EXPECT_EQ(IsLead(wc), 1) << "the closing lead handed its role to C";
  CloseAndExpectCleanEnd(box, c, wc);
}

TEST(Startup, WithoutArgumentsOrRememberedDrivesTheUserPicksADrive) {
  Sandbox box("startup_pick_drive");
  Prepared prep(box);
  Process& qm = box.Start("");
  // The class is left empty, so the window is looked up by its title.
  HWND pick = WaitWindow("", Ansi("マイ コンピュータ [Quillmark]"), kStartLimit);
  QM_STEP(box, pick != nullptr, "the drive selection window appears");
  EXPECT_EQ(ProcessOf(pick), qm.pid);
  QM_STEP(box, WaitUntil([&] {
    return IsWindowVisible(pick) && !ChildrenByClass(pick, "SysListView32").empty();
  }, kStepLimit), "it shows the list of drives");
  // Closing it chooses nothing: the start ends without a window of its own.
  PostMessageA(pick, WM_CLOSE, 0, 0);
  DWORD code = 1234;
  QM_STEP(box, WaitExit(qm, kStepLimit, &code), "the start ends");
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(WaitWindow(kClassZ, "", 0), nullptr);
}

// Start-up failures that can be made for real end the start with exit code 0, after their
// message where they have one, and leave no window behind.
TEST(Startup, AStartThatFailsEndsWithExitCodeZero) {
  const struct {
    const char* what;
    bool block_work_folder;  // a file where the work folder goes
    const char* folder;      // start folder; empty: one of the sandbox
    const char* message;     // UTF-8 start of the message shown; empty: none
  } cases[] = {
      {"the work folder cannot be made", true, "", "作業フォルダの取得に失敗しました。"},
      {"the start folder's drive does not exist", false, "Y:\\nowhere", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box("startup_fails");
    Prepared prep(box);
    // Has to follow Prepared, whose constructor clears this path. Windows cannot create a
    // directory where a file of the same name exists.
    if (c.block_work_folder) box.WriteFile(prep.work_z, "not a folder");
    Process& qm = box.Start(*c.folder ? std::string(c.folder) : Quoted(box.MakeDir("here")));
    if (*c.message) {
      HWND dialog = nullptr;
      QM_STEP(box, WaitUntil([&] {
                // Polled, as the dialog appears some time after the start. The lambda stores the
                // first one found in the outer variable, which is therefore set once the step has
                // passed.
                const auto dialogs = DialogsOf(qm.pid);
                dialog = dialogs.empty() ? nullptr : dialogs[0];
                return dialog != nullptr;
              }, kStartLimit), "the failure is shown");
      const auto texts = DialogTexts(dialog);
      bool named = false;
      // Searching with rfind from position 0 can match only at the very beginning, so this is a
      // prefix test and the message may go on with further text. One matching text in the dialog
      // is enough.
      for (const std::string& t : texts) named = named || t.rfind(Ansi(c.message), 0) == 0;
      EXPECT_TRUE(named) << DescribeDialogs(qm.pid);
      // The start is held up by its message; without this press the wait for the exit below would
      // run out.
      QM_STEP(box, PressButton(dialog, "OK"), "OK");
    }
    DWORD code = 1234;
    QM_STEP(box, WaitExit(qm, kStartLimit, &code), "the start ends" << DescribeDialogs(qm.pid));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(WaitWindow(kClassZ, "", 0), nullptr);
    // Clears the blocking file from the temp folder, where it would stop later Z instances. In the
    // second case no such file was made, and the result of the call is ignored.
    DeleteFileA(prep.work_z.c_str());
  }
}

// A start that opens no tab of its own (its one saved tab is on another drive, which another
// window serves) ends with exit code 0 and leaves the drive windows, the placement and the tabs
// of the previous run as they were saved.
TEST(Startup, AStartThatOpensNoTabEndsAndKeepsWhatWasSaved) {
  Sandbox box("startup_no_tab");
  Prepared prep(box);
  const std::string elsewhere = "C:\\windows";
  const std::string state_file = prep.data + "\\qmZ.ini";
  // These values are compared again after the run, so a start that saved its own placement or tabs
  // over them would show up.
  box.WriteFile(state_file, "[Config]\r\nLeft=40\r\nTop=30\r\nWidth=600\r\nHeight=400\r\n"
                            "WinMode=0\r\n[Tab]\r\nPathCount=1\r\nPath0=" + elsewhere +
                            "\r\nMainTab=" + elsewhere + "\r\nActWin=0\r\n");
  // Y: is no drive here: a list written by this start would hold Z: alone.
  box.WriteFile(prep.main_ini(), "[Config]\r\nUnion=0\r\n[Drives]\r\nDriveCount=2\r\n"
                                 "Drive0=Z:\\\r\nDrive1=Y:\\\r\n");
  // The C: window is started by the program, not by the sandbox: it is ended here, also when a
  // step fails, before it could save its own window into the same settings.
  struct EndDriveC {
    // Being declared after box and prep, the object is destroyed before them, so the C: process is
    // gone when the sandbox is taken down.
    ~EndDriveC() {
      if (HWND c = WaitWindow("QMClassWindowC", "", 0)) {
        if (HANDLE other = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, ProcessOf(c))) {
          // Ending the process by force skips its own shutdown. Nothing is saved, but its work
          // folder stays behind and is removed by RemoveTree below.
          TerminateProcess(other, 0);
          // TerminateProcess returns before the process is really gone; files it holds open would
          // keep the work folder from being deleted.
          WaitForSingleObject(other, 10000);
          CloseHandle(other);
        }
      }
      RemoveTree(TempFolder() + "_qmC~");
    }
  } end_drive_c;
  Process& qm = box.Start("");
  DWORD code = 1234;
  QM_STEP(box, WaitExit(qm, kStartLimit, &code), "the start ends" << DescribeDialogs(qm.pid));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(WaitWindow(kClassZ, "", 0), nullptr);
  EXPECT_FALSE(Exists(prep.work_z)) << "work folder removed at exit";
  // The tab went to the C: window, started for it.
  EXPECT_NE(WaitWindow("QMClassWindowC", "", kStartLimit), nullptr)
      << "no window of drive C: took the folder";
  EXPECT_EQ(IniValue(state_file, "Tab", "PathCount"), "1");
  EXPECT_EQ(IniValue(state_file, "Tab", "Path0"), elsewhere);
  EXPECT_EQ(IniValue(state_file, "Tab", "MainTab"), elsewhere);
  EXPECT_EQ(IniValue(state_file, "Config", "Left"), "40");
  EXPECT_EQ(IniValue(state_file, "Config", "Width"), "600");
  EXPECT_EQ(IniValue(prep.main_ini(), "Drives", "DriveCount"), "2");
  EXPECT_EQ(IniValue(prep.main_ini(), "Drives", "Drive1"), "Y:\\");
}

}  // namespace
