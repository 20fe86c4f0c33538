// The copy and move engine on real folders: a progress window stands in without a window, the
// overwrite question and the error reports are answered from a second thread like a user would.
#include "fileops/copy_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "core/app_context.h"
#include "fileops/engine_requests.h"
#include "fileops/portable/conflict_rules.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tests/folder_files.h"
#include "tests/folderview/temp_folder.h"
#include "tests/portable/folderview/sjis.h"
#include "tests/settings/dialog_answerer.h"

namespace {

using qmtest::Answer;
using qmtest::DialogAnswerer;
using qmtest::ErrorAnswerer;
using qmtest::FilesIn;
using qmtest::Sj;
using qmtest::TempFolder;

class FakeProgress : public qm::EngineProgress {
 public:
  explicit FakeProgress(qm::EngineJob& job) : job_(job) {}
  void SetTitle(const std::string& t) override { title = t; }
  void SetRange(uint32_t n) override { range = n; }
  void Step() override {
    if (++steps == cancel_after_steps) job_.word = qm::kJobCancel;
  }
  void SetText(const std::string& t) override { texts.push_back(t); }
  void SetFileProgress(uint64_t done, uint64_t total) override {
    if (done > 0 && done < total) ++within_file;
    if (cancel_within_file && done > 0 && done < total) job_.word = qm::kJobCancel;
  }
  HWND Window() override { return nullptr; }
  bool Hidden() override { return true; }

  std::string title;
  uint32_t range = 0;
  int steps = 0, cancel_after_steps = -1, within_file = 0;
  bool cancel_within_file = false;
  std::vector<std::string> texts;

 private:
  qm::EngineJob& job_;
};

void Write(const std::string& path, const std::string& content) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(content.data(), 1, content.size(), f);
  fclose(f);
}

std::string Read(const std::string& path) {
  std::string out;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return "<missing>";
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  fclose(f);
  return out;
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Sets the last-write time to a fixed day plus `seconds`.
void SetWriteTime(const std::string& path, int seconds) {
  SYSTEMTIME st{2020, 5, 0, 10, 12, 0, 0, 0};
  FILETIME ft;
  SystemTimeToFileTime(&st, &ft);
  ULARGE_INTEGER u{{ft.dwLowDateTime, ft.dwHighDateTime}};
  u.QuadPart += static_cast<uint64_t>(seconds) * 10000000ULL;
  ft = {u.LowPart, u.HighPart};
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  SetFileTime(h, nullptr, nullptr, &ft);
  CloseHandle(h);
}

// Temporary files of the engine left anywhere below a folder.
int TemporariesIn(const std::string& folder) {
  int n = 0;
  WIN32_FIND_DATAA e;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &e);
  if (h == INVALID_HANDLE_VALUE) return 0;
  do {
    const std::string name = e.cFileName;
    if (name == "." || name == "..") continue;
    if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      n += TemporariesIn(folder + "\\" + name);
    else if (name.rfind("~qm", 0) == 0)
      ++n;
  } while (FindNextFileA(h, &e));
  FindClose(h);
  return n;
}

BOOL CALLBACK CloseOwnDialogs(HWND w, LPARAM) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char cls[32] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (pid == GetCurrentProcessId() && strcmp(cls, "#32770") == 0)
    PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

class Engine : public ::testing::Test {
 protected:
  Engine() : root_("engine"), progress_(job_) {
    src_ = root_.path() + "\\src";
    dst_ = root_.path() + "\\dst";
    CreateDirectoryA(src_.c_str(), nullptr);
    CreateDirectoryA(dst_.c_str(), nullptr);
    app_.settings.flag = qm::kFlagCustomRoute;
    app_.settings.flag3 = 0;
  }

  void Request(uint32_t word, std::vector<std::string> sources, std::vector<std::string> targets) {
    job_.word = word;
    job_.sources = std::move(sources);
    job_.targets = std::move(targets);
  }
  // The files of src copied or moved into dst under their names.
  void RequestEach(uint32_t word, const std::vector<std::string>& names) {
    std::vector<std::string> s, t;
    for (const std::string& n : names) {
      s.push_back(src_ + "\\" + n);
      t.push_back(dst_ + "\\" + n);
    }
    Request(word, s, t);
  }

  // Runs the job on a thread of its own, as the jobs do; a dialog the test did not expect is
  // cancelled after the wait so that the test ends.
  void RunJob(DWORD wait_ms = 20000) {
    std::atomic<bool> finished{false};
    std::thread worker([&] {
      qm::RunCopyEngine(app_, job_, progress_);
      finished = true;
    });
    // This thread plays the user-interface thread: what the job sends to the main window is
    // served while it waits.
    for (DWORD t = 0; t < wait_ms && !finished; t += 20) {
      MSG m;
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
      Sleep(20);
    }
    const bool in_time = finished;
    while (!finished) {
      EnumWindows(CloseOwnDialogs, 0);
      Sleep(100);
    }
    worker.join();
    EXPECT_TRUE(in_time) << "the job waited on a dialog nobody answered";
  }

  static std::string QuestionTitle() { return Sj("ファイルの上書きの確認"); }

  // A main window on this thread that serves the engine's requests and notes them.
  struct Served {
    WPARAM kind;
    std::string folder;
    DWORD thread;
  };
  static LRESULT CALLBACK MainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m != qm::UM_ENGINE_REQUEST) return DefWindowProcA(w, m, wp, lp);
    auto* self = reinterpret_cast<Engine*>(GetWindowLongPtrA(w, GWLP_USERDATA));
    self->requests_.push_back(
        {wp, reinterpret_cast<const qm::EngineRequest*>(lp)->folder, GetCurrentThreadId()});
    return qm::OnEngineRequest(self->app_, wp, lp);
  }
  void MakeMainWindow() {
    main_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(main_, nullptr);
    SetWindowLongPtrA(main_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(main_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainProc));
    app_.main_window = main_;
  }
  ~Engine() override {
    app_.main_window = nullptr;
    if (main_) DestroyWindow(main_);
  }
  HWND main_ = nullptr;
  std::vector<Served> requests_;

  TempFolder root_;
  std::string src_, dst_;
  qm::AppContext app_;
  qm::EngineJob job_;
  FakeProgress progress_;
};

TEST_F(Engine, CopiesATreeFoldersAheadOfTheirContents) {
  CreateDirectoryA((src_ + "\\tree").c_str(), nullptr);
  CreateDirectoryA((src_ + "\\tree\\sub").c_str(), nullptr);
  Write(src_ + "\\tree\\a.txt", "alpha");
  Write(src_ + "\\tree\\sub\\b.txt", "beta");
  CreateDirectoryA((src_ + "\\tree\\sub\\empty").c_str(), nullptr);
  SetWriteTime(src_ + "\\tree\\sub\\empty", 0);
  Request(qm::kJobCopy, {src_ + "\\tree"}, {dst_ + "\\tree"});
  DialogAnswerer none({{"(no dialog)", {}, nullptr}});
  RunJob();
  EXPECT_TRUE(none.seen.empty());
  EXPECT_EQ(Read(dst_ + "\\tree\\a.txt"), "alpha");
  EXPECT_EQ(Read(dst_ + "\\tree\\sub\\b.txt"), "beta");
  EXPECT_EQ(Read(src_ + "\\tree\\a.txt"), "alpha");  // a copy keeps its source
  EXPECT_EQ(TemporariesIn(dst_), 0);
  EXPECT_EQ(progress_.title, Sj("コピーしています..."));
  EXPECT_EQ(progress_.range, 5u);  // tree, a.txt, sub, b.txt, empty
  EXPECT_EQ(progress_.steps, 5);
  ASSERT_EQ(job_.source_items.size(), 5u);
  EXPECT_EQ(job_.source_items[0], src_ + "\\tree");
  // Depth first, each folder ahead of its contents: sub is followed by its two entries.
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(job_.target_items[i], dst_ + job_.source_items[i].substr(src_.size()));
    if (job_.source_items[i] == src_ + "\\tree\\sub") {
      ASSERT_LE(i + 2, 4u);
      for (size_t k = i + 1; k <= i + 2; ++k)
        EXPECT_EQ(job_.source_items[k].rfind(src_ + "\\tree\\sub\\", 0), 0u);
    }
  }
  // The progress text of a file: its name, its folder and the target folder.
  const std::string expected =
      "a.txt\n\n" + src_ + "\\tree" + Sj(" から ") + dst_ + "\\tree" + Sj(" へ");
  EXPECT_NE(std::find(progress_.texts.begin(), progress_.texts.end(), expected),
            progress_.texts.end());
  // A new folder takes the source folder's time.
  WIN32_FILE_ATTRIBUTE_DATA s, d;
  ASSERT_TRUE(GetFileAttributesExA((src_ + "\\tree\\sub\\empty").c_str(), GetFileExInfoStandard, &s));
  ASSERT_TRUE(GetFileAttributesExA((dst_ + "\\tree\\sub\\empty").c_str(), GetFileExInfoStandard, &d));
  EXPECT_EQ(CompareFileTime(&s.ftLastWriteTime, &d.ftLastWriteTime), 0);
}

TEST_F(Engine, ANewFolderTakesTheSourceFoldersWriteTimeAsEachOfItsTimes) {
  CreateDirectoryA((src_ + "\\old").c_str(), nullptr);
  SetWriteTime(src_ + "\\old", 0);
  Request(qm::kJobCopy, {src_ + "\\old"}, {dst_ + "\\old"});
  DialogAnswerer none({{"(no dialog)", {}, nullptr}});
  RunJob();
  EXPECT_TRUE(none.seen.empty());
  WIN32_FILE_ATTRIBUTE_DATA s, d;
  ASSERT_TRUE(GetFileAttributesExA((src_ + "\\old").c_str(), GetFileExInfoStandard, &s));
  ASSERT_TRUE(GetFileAttributesExA((dst_ + "\\old").c_str(), GetFileExInfoStandard, &d));
  EXPECT_EQ(CompareFileTime(&s.ftLastWriteTime, &d.ftLastWriteTime), 0);
  EXPECT_EQ(CompareFileTime(&s.ftLastWriteTime, &d.ftCreationTime), 0);
  EXPECT_EQ(CompareFileTime(&s.ftLastWriteTime, &d.ftLastAccessTime), 0);
}

TEST_F(Engine, AFolderOverASameNamedFileStopsTheJob) {
  CreateDirectoryA((src_ + "\\x").c_str(), nullptr);
  Write(src_ + "\\x\\in.txt", "in");
  Write(src_ + "\\later.txt", "later");
  Write(dst_ + "\\x", "a file");
  Request(qm::kJobCopy, {src_ + "\\x", src_ + "\\later.txt"}, {dst_ + "\\x", dst_ + "\\later.txt"});
  const std::string title = qm::ErrorTitle(ERROR_ALREADY_EXISTS, 115);
  DialogAnswerer answers({{title, {IDOK}, nullptr}});
  RunJob();
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_EQ(answers.seen[0].title, title);
  EXPECT_NE(answers.seen[0].texts.find(dst_ + "\\x" +
                                       Sj(" と同名のファイルが存在するのでフォルダの作成に失敗ました。")),
            std::string::npos)
      << answers.seen[0].texts;
  EXPECT_EQ(job_.word.load(), uint32_t{qm::kJobCancel});
  EXPECT_EQ(Read(dst_ + "\\x"), "a file");
  EXPECT_FALSE(Exists(dst_ + "\\later.txt"));  // the job ended there
}

TEST_F(Engine, NoForAllLeavesEveryConflictingFileAndAsksOnce) {
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) Write(src_ + "\\" + n, "new");
  for (const char* n : {"a.txt", "b.txt"}) Write(dst_ + "\\" + n, "old");
  RequestEach(qm::kJobCopy, {"a.txt", "b.txt", "c.txt"});
  DialogAnswerer answers({{QuestionTitle(), {IDC_OW_ALL, IDNO}, nullptr}});
  RunJob();
  ASSERT_EQ(answers.seen.size(), 1u);
  const std::string& text = answers.seen[0].texts;
  EXPECT_EQ(text.rfind(Sj("このフォルダには既に 'a.txt' が存在します。\n\n現在のファイル\n\t"), 0), 0u)
      << text;
  EXPECT_NE(text.find(Sj("に次の新しいファイルを上書きしますか？\n\t")), std::string::npos);
  EXPECT_EQ(Read(dst_ + "\\a.txt"), "old");
  EXPECT_EQ(Read(dst_ + "\\b.txt"), "old");
  EXPECT_EQ(Read(dst_ + "\\c.txt"), "new");
  EXPECT_EQ(progress_.steps, 3);
}

TEST_F(Engine, WithoutTheQuestionTheDateTestDecides) {
  // Flag 0x80 and the default standard condition: only a newer incoming file overwrites.
  app_.settings.flag |= qm::kFlagNoOverwriteQuestion;
  struct Row {
    const char* name;
    int source_seconds;
    const char* expected;
  } rows[] = {{"same.txt", 0, "old"}, {"newer.txt", 60, "new"}, {"older.txt", -60, "old"}};
  std::vector<std::string> names;
  for (const Row& r : rows) {
    Write(src_ + "\\" + r.name, "new");
    Write(dst_ + "\\" + r.name, "old");
    SetWriteTime(src_ + "\\" + r.name, r.source_seconds);
    SetWriteTime(dst_ + "\\" + r.name, 0);
    names.push_back(r.name);
  }
  RequestEach(qm::kJobCopy, names);
  DialogAnswerer none({{"(no dialog)", {}, nullptr}});
  RunJob();
  EXPECT_TRUE(none.seen.empty());
  for (const Row& r : rows) EXPECT_EQ(Read(dst_ + "\\" + r.name), r.expected) << r.name;
  // Standard condition "older": the other way round.
  app_.settings.flag3 = qm::kFlag3ConditionVariant;
  job_.source_items.clear();
  job_.target_items.clear();
  for (const Row& r : rows) {
    Write(dst_ + "\\" + r.name, "old");
    SetWriteTime(dst_ + "\\" + r.name, 0);
  }
  RequestEach(qm::kJobCopy, names);
  RunJob();
  EXPECT_EQ(Read(dst_ + "\\same.txt"), "old");
  EXPECT_EQ(Read(dst_ + "\\newer.txt"), "old");
  EXPECT_EQ(Read(dst_ + "\\older.txt"), "new");
}

TEST_F(Engine, RenameConditionsKeepBothFiles) {
  app_.settings.flag |= qm::kFlagNoOverwriteQuestion;
  // Rename the existing target: the old a.txt becomes a1.txt (a2.txt when a1.txt is taken).
  app_.settings.flag3 = qm::kFlag3ConditionRename;
  Write(src_ + "\\a.txt", "new");
  Write(dst_ + "\\a.txt", "old");
  Write(src_ + "\\b.txt", "new b");
  Write(dst_ + "\\b.txt", "old b");
  Write(dst_ + "\\b1.txt", "older b");
  RequestEach(qm::kJobCopy, {"a.txt", "b.txt"});
  RunJob();
  EXPECT_EQ(Read(dst_ + "\\a.txt"), "new");
  EXPECT_EQ(Read(dst_ + "\\a1.txt"), "old");
  EXPECT_EQ(Read(dst_ + "\\b.txt"), "new b");
  EXPECT_EQ(Read(dst_ + "\\b1.txt"), "older b");
  EXPECT_EQ(Read(dst_ + "\\b2.txt"), "old b");
  // Rename the incoming copy: the target stays, the copy takes the free name.
  app_.settings.flag3 = qm::kFlag3ConditionBits;
  job_.source_items.clear();
  job_.target_items.clear();
  Write(src_ + "\\a.txt", "newest");
  RequestEach(qm::kJobCopy, {"a.txt"});
  RunJob();
  EXPECT_EQ(Read(dst_ + "\\a.txt"), "new");
  EXPECT_EQ(Read(dst_ + "\\a1.txt"), "old");
  EXPECT_EQ(Read(dst_ + "\\a2.txt"), "newest");
}

TEST_F(Engine, AOneTimeDateTestIsUsedUpAndTheQuestionComesBack) {
  for (const char* n : {"a.txt", "b.txt"}) {
    Write(src_ + "\\" + n, "new");
    Write(dst_ + "\\" + n, "old");
    SetWriteTime(src_ + "\\" + n, 0);
    SetWriteTime(dst_ + "\\" + n, 0);
  }
  RequestEach(qm::kJobCopy, {"a.txt", "b.txt"});
  // First: the condition button ("新しいファイルを上書き", once) on equal times: not copied.
  // Then the question again: "はい".
  DialogAnswerer answers(
      {{QuestionTitle(), {IDC_OW_CONDITION}, nullptr}, {QuestionTitle(), {IDYES}, nullptr}});
  RunJob();
  EXPECT_TRUE(answers.Done(1000));
  EXPECT_EQ(answers.seen.size(), 2u);
  EXPECT_EQ(Read(dst_ + "\\a.txt"), "old");
  EXPECT_EQ(Read(dst_ + "\\b.txt"), "new");
  EXPECT_EQ(job_.word.load(), uint32_t{qm::kJobCopy});  // nothing of the answers is left over
}

TEST_F(Engine, TheConditionsDialogAnswersAndCanBecomeTheStandard) {
  Write(src_ + "\\a.txt", "new");
  Write(dst_ + "\\a.txt", "old");
  RequestEach(qm::kJobCopy, {"a.txt"});
  // "条件指定(&D)..." -> "コピー先のファイル(&3)", "この条件を標準にする(&D)", OK. The click on
  // the question's button stays in the conditions dialog's loop, so a second thread answers it.
  std::atomic<bool> conditions_seen{false};
  std::thread conditions([&] {
    for (int i = 0; i < 500 && !conditions_seen; ++i) {
      HWND d = FindWindowA("#32770", Sj("条件指定").c_str());
      if (d && IsWindowVisible(d)) {
        conditions_seen = true;
        // The standard condition preselects "新しいファイル(&1)".
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_CD_NEWER), BST_CHECKED);
        for (int id : {IDC_CD_TARGET, IDC_CD_STANDARD, IDOK})
          SendMessageA(GetDlgItem(d, id), BM_CLICK, 0, 0);
      }
      Sleep(20);
    }
  });
  DialogAnswerer answers({{QuestionTitle(), {IDC_OW_CONDITIONS}, nullptr}});
  app_.settings.flag3 = 0x8;  // an unrelated bit stays
  TempFolder settings_folder("engine_settings");
  app_.settings.settings_folder = settings_folder.path();
  // With a main window on this thread the new standard is set and saved there, not on the
  // worker.
  MakeMainWindow();
  RunJob();
  conditions.join();
  EXPECT_TRUE(conditions_seen);
  EXPECT_TRUE(answers.Done(1000));
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].kind, qm::kRequestStandardCondition);
  EXPECT_EQ(requests_[0].thread, GetCurrentThreadId());
  EXPECT_EQ(app_.settings.flag3, 0x8u | qm::kFlag3ConditionRename);
  char saved[32] = {};
  GetPrivateProfileStringA("Config", "Flag3", "", saved, sizeof saved,
                           (settings_folder.path() + "\\qm.ini").c_str());
  EXPECT_EQ(std::string(saved), std::to_string(0x8u | qm::kFlag3ConditionRename));
  EXPECT_EQ(Read(dst_ + "\\a.txt"), "new");
  EXPECT_EQ(Read(dst_ + "\\a1.txt"), "old");
}

TEST_F(Engine, ASourceThatIsGoneIsReportedAndTheJobGoesOn) {
  Write(src_ + "\\there.txt", "there");
  // A copy (first try, 116) and a move (119) of a file that is not there.
  for (uint32_t word : {uint32_t{qm::kJobCopy}, uint32_t{qm::kJobMove}}) {
    job_.source_items.clear();
    job_.target_items.clear();
    RequestEach(word, {"gone.txt", "there.txt"});
    const std::string title =
        qm::ErrorTitle(ERROR_FILE_NOT_FOUND, word == qm::kJobCopy ? 116 : 119);
    DialogAnswerer answers({{title, {IDOK}, nullptr}});
    RunJob();
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].title, title);
    EXPECT_FALSE(Exists(dst_ + "\\gone.txt"));
    EXPECT_EQ(Read(dst_ + "\\there.txt"), "there");
    EXPECT_EQ(TemporariesIn(dst_), 0);
    DeleteFileA((dst_ + "\\there.txt").c_str());
    if (word == qm::kJobMove) EXPECT_FALSE(Exists(src_ + "\\there.txt"));
  }
}

TEST_F(Engine, AMoveOntoItsOwnPathInAnotherCaseFails) {
  Write(src_ + "\\a.txt", "mine");
  Request(qm::kJobMove | qm::kJobForAll | qm::kJobOverwrite, {src_ + "\\a.txt"}, {src_ + "\\A.TXT"});
  const std::string title = qm::ErrorTitle(ERROR_ALREADY_EXISTS, 117);
  DialogAnswerer answers({{title, {IDOK}, nullptr}});
  RunJob();
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_EQ(answers.seen[0].title, title);
  EXPECT_EQ(answers.seen[0].texts.rfind(src_ + Sj("\\a.txt の移動に失敗しました。"), 0), 0u)
      << answers.seen[0].texts;
  EXPECT_EQ(Read(src_ + "\\a.txt"), "mine");
}

TEST_F(Engine, AMoveKeepsTheFoldersOfSkippedFilesAndRemovesTheRest) {
  app_.settings.flag |= qm::kFlagNoOverwriteQuestion;  // equal times: the conflict is left
  for (const char* f : {"\\m", "\\m\\keep", "\\m\\go"}) CreateDirectoryA((src_ + f).c_str(), nullptr);
  CreateDirectoryA((dst_ + "\\m").c_str(), nullptr);
  CreateDirectoryA((dst_ + "\\m\\keep").c_str(), nullptr);
  Write(src_ + "\\m\\keep\\a.txt", "src a");
  Write(dst_ + "\\m\\keep\\a.txt", "dst a");
  SetWriteTime(src_ + "\\m\\keep\\a.txt", 0);
  SetWriteTime(dst_ + "\\m\\keep\\a.txt", 0);
  Write(src_ + "\\m\\go\\b.txt", "b");
  Request(qm::kJobMove, {src_ + "\\m"}, {dst_ + "\\m"});
  DialogAnswerer none({{"(no dialog)", {}, nullptr}});
  MakeMainWindow();
  RunJob();
  EXPECT_TRUE(none.seen.empty());  // the folder that is not empty stays without a word
  // The tabs of the one removed folder are closed by the user-interface thread.
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].kind, qm::kRequestCloseTabsUnder);
  EXPECT_EQ(requests_[0].folder, src_ + "\\m\\go");
  EXPECT_EQ(requests_[0].thread, GetCurrentThreadId());
  EXPECT_EQ(progress_.title, Sj("移動しています..."));
  EXPECT_EQ(Read(src_ + "\\m\\keep\\a.txt"), "src a");
  EXPECT_EQ(Read(dst_ + "\\m\\keep\\a.txt"), "dst a");
  EXPECT_EQ(Read(dst_ + "\\m\\go\\b.txt"), "b");
  EXPECT_FALSE(Exists(src_ + "\\m\\go"));
  EXPECT_TRUE(Exists(src_ + "\\m\\keep"));
}

TEST_F(Engine, ACancelledMoveRemovesNoSourceFolder) {
  for (const char* f : {"\\m", "\\m\\f1", "\\m\\f2"}) CreateDirectoryA((src_ + f).c_str(), nullptr);
  Write(src_ + "\\m\\f1\\a.txt", "a");
  Write(src_ + "\\m\\f2\\b.txt", "b");
  Request(qm::kJobMove, {src_ + "\\m"}, {dst_ + "\\m"});
  progress_.cancel_after_steps = 3;  // m, f1 or f2, and its file or the other folder
  RunJob();
  EXPECT_EQ(progress_.steps, 3);
  EXPECT_TRUE(Exists(src_ + "\\m\\f1"));
  EXPECT_TRUE(Exists(src_ + "\\m\\f2"));
  EXPECT_EQ(FilesIn(src_ + "\\m\\f1").size() + FilesIn(src_ + "\\m\\f2").size() +
                FilesIn(dst_ + "\\m\\f1").size() + FilesIn(dst_ + "\\m\\f2").size(),
            2u);  // each file at one place
}

TEST_F(Engine, ACancelBeforeTheTransferCopiesNothing) {
  CreateDirectoryA((src_ + "\\t").c_str(), nullptr);
  Write(src_ + "\\t\\a.txt", "a");
  Request(qm::kJobCancel, {src_ + "\\t"}, {dst_ + "\\t"});
  RunJob();
  EXPECT_FALSE(Exists(dst_ + "\\t"));
  EXPECT_EQ(progress_.steps, 0);
}

TEST_F(Engine, ACancelWithinALargeFileLeavesNoPartAndKeepsTheOldTarget) {
  std::string big(16 << 20, '\0');
  for (size_t i = 0; i < big.size(); i += 4096) big[i] = static_cast<char>(i >> 12);
  Write(src_ + "\\big.bin", big);
  Write(src_ + "\\big2.bin", big);
  Write(dst_ + "\\big2.bin", "old target");
  // A copy to a free name, and one over an existing target.
  for (const char* name : {"big.bin", "big2.bin"}) {
    job_.source_items.clear();
    job_.target_items.clear();
    progress_.within_file = 0;
    RequestEach(qm::kJobCopy | qm::kJobForAll | qm::kJobOverwrite, {name});
    progress_.cancel_within_file = true;
    RunJob();
    EXPECT_GT(progress_.within_file, 0) << name << ": no progress within the file";
    EXPECT_EQ(job_.word.load(), uint32_t{qm::kJobCancel});
    EXPECT_EQ(TemporariesIn(dst_), 0) << name;
  }
  EXPECT_FALSE(Exists(dst_ + "\\big.bin"));
  EXPECT_EQ(Read(dst_ + "\\big2.bin"), "old target");
  EXPECT_EQ(Read(src_ + "\\big.bin").size(), big.size());
}

}  // namespace

// Faults of real drives. They need folders that the test cannot make from inside Wine; set up as
// root before the run, and unmounted afterwards:
//   mount -t tmpfs -o size=2m tmpfs /tmp/qm_full      QM_ENGINE_FULL=Z:\tmp\qm_full
//   mount --bind /tmp/qm_ro_src /tmp/qm_ro && mount -o remount,bind,ro /tmp/qm_ro
//     (with /tmp/qm_ro_src\a.txt holding "old")       QM_ENGINE_READ_ONLY=Z:\tmp\qm_ro
// Without them the tests are skipped.
namespace {

std::string FaultFolder(const char* variable) {
  char value[MAX_PATH] = {};
  return GetEnvironmentVariableA(variable, value, sizeof value) ? value : "";
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(Engine, ACopyIntoAFullDriveReportsAndKeepsEveryFile) {
  const std::string full = FaultFolder("QM_ENGINE_FULL");
  if (full.empty()) GTEST_SKIP() << "QM_ENGINE_FULL is not set";
  const std::string big(1536 << 10, 'b');  // more than the drive has left
  Write(src_ + "\\old.bin", big);
  Write(src_ + "\\new.bin", big);
  Write(src_ + "\\moved.bin", big);
  Write(full + "\\old.bin", "old target");
  Write(full + "\\filler", std::string(1 << 20, 'f'));
  std::vector<qmtest::SeenDialog> seen;
  {
    ErrorAnswerer answers;
    // Over an existing target (118), to a free name (116), and a move across drives (119).
    Request(qm::kJobCopy | qm::kJobForAll | qm::kJobOverwrite,
            {src_ + "\\old.bin", src_ + "\\new.bin"}, {full + "\\old.bin", full + "\\new.bin"});
    RunJob();
    job_.source_items.clear();
    job_.target_items.clear();
    Request(qm::kJobMove, {src_ + "\\moved.bin"}, {full + "\\moved.bin"});
    RunJob();
    seen = answers.Seen();
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(EndsWith(seen[0].title, Sj("：118"))) << seen[0].title;
  EXPECT_TRUE(EndsWith(seen[1].title, Sj("：116"))) << seen[1].title;
  EXPECT_TRUE(EndsWith(seen[2].title, Sj("：119"))) << seen[2].title;
  EXPECT_EQ(seen[0].texts.rfind(src_ + Sj("\\old.bin のコピーに失敗しました。"), 0), 0u)
      << seen[0].texts;
  EXPECT_EQ(Read(full + "\\old.bin"), "old target");
  EXPECT_FALSE(Exists(full + "\\new.bin"));
  EXPECT_FALSE(Exists(full + "\\moved.bin"));
  EXPECT_EQ(Read(src_ + "\\moved.bin"), big);
  EXPECT_EQ(Read(src_ + "\\old.bin"), big);
  EXPECT_EQ(TemporariesIn(full), 0);
  DeleteFileA((full + "\\filler").c_str());
  DeleteFileA((full + "\\old.bin").c_str());
}

TEST_F(Engine, ACancelWithinAMoveAcrossDrivesKeepsTheSource) {
  const std::string other = FaultFolder("QM_ENGINE_FULL");  // another drive than the source's
  if (other.empty()) GTEST_SKIP() << "QM_ENGINE_FULL is not set";
  const std::string data(1536 << 10, 'm');  // two blocks of the copy loop
  Write(src_ + "\\m.bin", data);
  Request(qm::kJobMove, {src_ + "\\m.bin"}, {other + "\\m.bin"});
  progress_.cancel_within_file = true;
  DialogAnswerer none({{"(no dialog)", {}, nullptr}});
  RunJob();
  EXPECT_TRUE(none.seen.empty());  // a cancel is no failure
  EXPECT_GT(progress_.within_file, 0);
  EXPECT_EQ(Read(src_ + "\\m.bin"), data);
  EXPECT_FALSE(Exists(other + "\\m.bin"));
  EXPECT_EQ(TemporariesIn(other), 0);
}

TEST_F(Engine, AReadOnlyTargetChangesNothing) {
  const std::string ro = FaultFolder("QM_ENGINE_READ_ONLY");
  if (ro.empty()) GTEST_SKIP() << "QM_ENGINE_READ_ONLY is not set";
  Write(src_ + "\\a.txt", "new");
  Write(src_ + "\\b.txt", "new b");
  CreateDirectoryA((src_ + "\\sub").c_str(), nullptr);
  std::vector<qmtest::SeenDialog> seen;
  {
    ErrorAnswerer answers;
    Request(qm::kJobMove | qm::kJobForAll | qm::kJobOverwrite, {src_ + "\\a.txt", src_ + "\\b.txt"},
            {ro + "\\a.txt", ro + "\\b.txt"});
    RunJob();
    job_.source_items.clear();
    job_.target_items.clear();
    Request(qm::kJobCopy, {src_ + "\\sub"}, {ro + "\\sub"});
    RunJob();
    seen = answers.Seen();
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(EndsWith(seen[0].title, Sj("：117"))) << seen[0].title;  // over a.txt
  EXPECT_TRUE(EndsWith(seen[1].title, Sj("：119"))) << seen[1].title;  // to a free name
  EXPECT_TRUE(EndsWith(seen[2].title, Sj("：114"))) << seen[2].title;  // a folder
  EXPECT_EQ(Read(ro + "\\a.txt"), "old");
  EXPECT_FALSE(Exists(ro + "\\b.txt"));
  EXPECT_FALSE(Exists(ro + "\\sub"));
  EXPECT_EQ(Read(src_ + "\\a.txt"), "new");
  EXPECT_EQ(Read(src_ + "\\b.txt"), "new b");
  EXPECT_EQ(TemporariesIn(ro), 0);
}

}  // namespace

namespace {

// A progress window that is shown: it goes out of sight while the question is up, and the
// question stays on top of other windows.
TEST_F(Engine, TheProgressWindowMakesRoomForTheQuestion) {
  HWND window = CreateWindowExA(0, "STATIC", "progress", WS_POPUP | WS_VISIBLE, 0, 0, 200, 80,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  class ShownProgress : public FakeProgress {
   public:
    ShownProgress(qm::EngineJob& job, HWND w) : FakeProgress(job), w_(w) {}
    HWND Window() override { return w_; }
    bool Hidden() override { return false; }

   private:
    HWND w_;
  } shown(job_, window);
  Write(src_ + "\\a.txt", "new");
  Write(dst_ + "\\a.txt", "old");
  RequestEach(qm::kJobCopy, {"a.txt"});
  bool progress_visible = true, topmost = false;
  DialogAnswerer answers({{QuestionTitle(), {IDYES}, [&] {
                             progress_visible = IsWindowVisible(window) != FALSE;
                             HWND d = DialogAnswerer::FindDialog();
                             topmost = d && (GetWindowLongA(d, GWL_EXSTYLE) & WS_EX_TOPMOST);
                           }}});
  // The window belongs to this thread: the job runs on another one while this one pumps.
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    qm::RunCopyEngine(app_, job_, shown);
    finished = true;
  });
  for (int i = 0; i < 1000 && !finished; ++i) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    Sleep(10);
  }
  if (!finished) EnumWindows(CloseOwnDialogs, 0);
  worker.join();
  EXPECT_TRUE(answers.Done(1000));
  EXPECT_FALSE(progress_visible);
  EXPECT_TRUE(topmost);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Read(dst_ + "\\a.txt"), "new");
  DestroyWindow(window);
}

}  // namespace

// A CD-ROM drive is a drive letter of the prefix given the type "cdrom" in Wine's registry;
// QM_ENGINE_CDROM names its root ("E:\\"), which holds a read-only "ro.txt" (set up before the
// run: ln -s /tmp/qm_engine_cd $WINEPREFIX/dosdevices/e:, reg add HKLM\Software\Wine\Drives
// /v e: /d cdrom, wineserver -k).
namespace {

TEST_F(Engine, CopiesFromACdRomLoseTheirReadOnlyAttributeOnlyWithTheOption) {
  const std::string cd = FaultFolder("QM_ENGINE_CDROM");
  if (cd.size() != 3) GTEST_SKIP() << "QM_ENGINE_CDROM is not set to a drive root";
  ASSERT_EQ(GetDriveTypeA(cd.c_str()), static_cast<UINT>(DRIVE_CDROM));
  ASSERT_TRUE(GetFileAttributesA((cd + "ro.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
  struct Row {
    uint32_t flag;
    const char* name;
    bool read_only;
  } rows[] = {{0, "off.txt", true}, {qm::kFlagClearCdRomReadOnly, "on.txt", false}};
  for (const Row& r : rows) {
    app_.settings.flag = qm::kFlagCustomRoute | r.flag;
    job_.source_items.clear();
    job_.target_items.clear();
    Request(qm::kJobCopy, {cd + "ro.txt"}, {dst_ + "\\" + r.name});
    RunJob();
    const DWORD a = GetFileAttributesA((dst_ + "\\" + r.name).c_str());
    ASSERT_NE(a, INVALID_FILE_ATTRIBUTES) << r.name;
    EXPECT_EQ((a & FILE_ATTRIBUTE_READONLY) != 0, r.read_only) << r.name;
    if (!r.read_only) EXPECT_TRUE(a & FILE_ATTRIBUTE_ARCHIVE) << r.name;
    EXPECT_EQ((job_.word & qm::kJobFromCdRom) != 0, r.flag != 0) << r.name;
    EXPECT_EQ(job_.source_root, cd);
  }
}

}  // namespace
