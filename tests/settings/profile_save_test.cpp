#include "settings/profile_save.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "settings/profile_ini.h"
#include "tests/folder_files.h"

namespace {

class ProfileSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "qm_profile_save_test";
    Clear();
    CreateDirectoryA(folder_.c_str(), nullptr);
    path_ = folder_ + "\\qm.ini";
  }
  void TearDown() override { Clear(); }

  void Clear() {
    for (const std::string& name : Files()) DeleteFileA((folder_ + "\\" + name).c_str());
    RemoveDirectoryA(folder_.c_str());
  }
  std::vector<std::string> Files() const { return qmtest::FilesIn(folder_); }
  static std::string Bytes(const std::string& file) {
    HANDLE h = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(none)";
    std::string out(GetFileSize(h, nullptr), '\0');
    DWORD done = 0;
    ReadFile(h, out.data(), static_cast<DWORD>(out.size()), &done, nullptr);
    CloseHandle(h);
    out.resize(done);
    return out;
  }
  static void Put(const std::string& file, const std::string& bytes) {
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(h);
  }
  // What a reader of the file (another instance) sees.
  std::string ReadKey(const char* section, const char* key) const {
    return qm::ProfileIni(path_).Read(section, key).value_or("(missing)");
  }

  std::string folder_, path_;
};

constexpr char kOriginal[] =
    "[Config]\r\nFlag=8\r\nTabWait=30\r\n[Drives]\r\nDriveCount=1\r\nDrive0=Z:\\\r\n"
    "[Viewer]\r\nTView=notepad.exe\r\nTVMask=*.txt\r\n";

TEST_F(ProfileSaveTest, TheFileChangesOnlyAtCommitAndThenHoldsTheOldAndTheNewKeys) {
  Put(path_, kOriginal);
  {
    qm::ProfileSave save(path_);
    EXPECT_EQ(save.ini().Read("Config", "TabWait"), "30") << "the save reads what the file holds";
    ASSERT_TRUE(save.ini().Write("Config", "TabWait", "45"));
    ASSERT_TRUE(save.ini().Write("Tab", "PathCount", "2"));
    ASSERT_TRUE(save.ini().Remove("Drives", "Drive0"));
    ASSERT_TRUE(save.ini().RemoveSection("Viewer"));
    EXPECT_EQ(save.ini().Read("Config", "TabWait"), "45");
    // Until the commit, readers see the file exactly as it was.
    EXPECT_EQ(Bytes(path_), kOriginal);
    EXPECT_EQ(ReadKey("Config", "TabWait"), "30");
    EXPECT_EQ(Files().size(), 2u) << "the file and the save's copy";
    ASSERT_TRUE(save.Commit()) << save.error();
  }
  EXPECT_EQ(ReadKey("Config", "TabWait"), "45");
  EXPECT_EQ(ReadKey("Config", "Flag"), "8");
  EXPECT_EQ(ReadKey("Tab", "PathCount"), "2");
  EXPECT_EQ(ReadKey("Drives", "DriveCount"), "1");
  EXPECT_EQ(ReadKey("Drives", "Drive0"), "(missing)");
  EXPECT_EQ(ReadKey("Viewer", "TView"), "(missing)");
  EXPECT_EQ(Files(), std::vector<std::string>{"qm.ini"}) << "the copy became the file";
}

TEST_F(ProfileSaveTest, ASaveThatIsNotCommittedLeavesTheFileAndRemovesItsCopy) {
  Put(path_, kOriginal);
  {
    qm::ProfileSave save(path_);
    save.ini().Write("Config", "TabWait", "45");
    save.ini().RemoveSection("Config");
  }
  EXPECT_EQ(Bytes(path_), kOriginal);
  EXPECT_EQ(Files(), std::vector<std::string>{"qm.ini"});
}

// A drive that runs full takes only the first part of the rewritten copy, while the profile
// write still reports success: a copy cut anywhere is not put in place.
TEST_F(ProfileSaveTest, ACopyThatTheDiskCutShortIsNotPutInPlace) {
  const struct {
    const char* what;
    size_t keep;  // bytes of the rewritten copy that reach the disk
  } cuts[] = {
      {"nothing", 0},
      {"inside the first line", 5},
      {"inside a value of the last section", 0},  // set below: within the new value
      {"at the end of a line before the last section", 0},
  };
  for (size_t c = 0; c < std::size(cuts); ++c) {
    Put(path_, kOriginal);
    qm::ProfileSave save(path_);
    ASSERT_TRUE(save.ini().Write("Config", "TabWait", "45"));
    ASSERT_TRUE(save.ini().Write("Viewer", "EView", "C:\\tools\\binary viewer.exe"));
    const std::string written = Bytes(save.copy_path());
    size_t keep = cuts[c].keep;
    if (c == 2) keep = written.find("binary") + 3;
    if (c == 3) keep = written.find("[Viewer]");
    ASSERT_LT(keep, written.size());
    Put(save.copy_path(), written.substr(0, keep));
    EXPECT_FALSE(save.Commit()) << "cut " << cuts[c].what;
    EXPECT_NE(save.error(), static_cast<DWORD>(ERROR_SUCCESS)) << cuts[c].what;
    EXPECT_EQ(Bytes(path_), kOriginal) << cuts[c].what;
    EXPECT_EQ(Files(), std::vector<std::string>{"qm.ini"}) << "copy removed: " << cuts[c].what;
  }
}

// What the check of the copy must not hold against a sound save.
TEST_F(ProfileSaveTest, SoundSavesOfUnusualFilesAreCommitted) {
  const struct {
    const char* what;
    const char* before;  // nullptr: no file
    const char* key;     // written "1", or removed when value is nullptr
    const char* value;
    const char* expect;  // value read back afterwards
  } cases[] = {
      {"a new file", nullptr, "Union", "1", "1"},
      {"a hand-written file without a last line end, value unchanged", "[Config]\r\nUnion=1",
       "Union", "1", "1"},
      {"a key held twice in a damaged file, removed", "[Config]\r\nUnion=1\r\nUnion=2\r\n",
       "Union", nullptr, nullptr},
      {"a key removed from a file that does not exist", nullptr, "Union", nullptr, nullptr},
      {"a section name in another case", "[CONFIG]\r\nFlag=3\r\n", "union", "1", "1"},
  };
  for (const auto& c : cases) {
    DeleteFileA(path_.c_str());
    if (c.before) Put(path_, c.before);
    {
      qm::ProfileSave save(path_);
      if (c.value)
        save.ini().Write("Config", c.key, c.value);
      else
        save.ini().Remove("Config", c.key);
      EXPECT_TRUE(save.Commit()) << c.what << ": error " << save.error();
    }
    const std::string got = qm::ProfileIni(path_).Read("Config", "Union").value_or("(missing)");
    if (c.expect) EXPECT_EQ(got, c.expect) << c.what;
    if (!c.before && !c.value) EXPECT_EQ(Files().size(), 0u) << c.what << ": no file is made";
    if (c.before && !c.value) EXPECT_NE(got, "1") << c.what << ": the first one is gone";
    EXPECT_LE(Files().size(), 1u) << c.what << ": no copy is left";
  }
}

// The file's identity on its drive: a file put in its place by a rename has another.
std::pair<DWORD, DWORD> FileId(const std::string& file) {
  HANDLE h = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  return {info.nFileIndexHigh, info.nFileIndexLow};
}

TEST_F(ProfileSaveTest, ASaveThatWritesNothingLeavesTheFileInPlace) {
  Put(path_, kOriginal);
  const auto before = FileId(path_);
  {
    qm::ProfileSave save(path_);
    EXPECT_EQ(save.ini().Read("Drives", "Drive0"), "Z:\\");
    // A load takes away the keys of options that are off; most of them are not there.
    EXPECT_TRUE(save.ini().Remove("Config", "NoSuchKey"));
    EXPECT_EQ(Files(), std::vector<std::string>{"qm.ini"}) << "no copy for a save that reads";
    EXPECT_TRUE(save.Commit());
  }
  EXPECT_EQ(FileId(path_), before) << "the file was not replaced";
  EXPECT_EQ(Files(), std::vector<std::string>{"qm.ini"});
  {
    qm::ProfileSave save(path_);
    save.ini().Write("Config", "TabWait", "45");
    EXPECT_TRUE(save.Commit());
  }
  EXPECT_NE(FileId(path_), before) << "a save that wrote replaces the file";
}

// Two saves of one file at the same time have copies of their own; the later commit wins.
TEST_F(ProfileSaveTest, TwoSavesAtOnceUseTwoCopiesAndTheLaterCommitWins) {
  Put(path_, kOriginal);
  qm::ProfileSave first(path_), second(path_);
  EXPECT_NE(first.copy_path(), second.copy_path());
  first.ini().Write("Config", "TabWait", "1");
  second.ini().Write("Config", "TabWait", "2");
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(ReadKey("Config", "TabWait"), "1");
  ASSERT_TRUE(second.Commit());
  EXPECT_EQ(ReadKey("Config", "TabWait"), "2");
  EXPECT_EQ(Files(), std::vector<std::string>{"qm.ini"});
}

// A process that is started suspended, for a process id that is running or, once ended, not.
struct ChildProcess {
  PROCESS_INFORMATION pi{};
  ChildProcess() {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string command = "\"" + std::string(exe) + "\" --gtest_list_tests";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                   nullptr, &si, &pi);
  }
  void End() {
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
  }
  ~ChildProcess() {
    End();
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
};

std::string CopyOf(const std::string& path, DWORD pid) {
  char suffix[32];
  wsprintfA(suffix, "~%lx-1.tmp", pid);
  return path + suffix;
}

// The copy of a killed save stays behind; the next save of the file removes it, but not the
// copy of a save that is still running in another process, nor copies of other files.
TEST_F(ProfileSaveTest, TheNextSaveRemovesCopiesOfKilledSavesOnly) {
  Put(path_, kOriginal);
  ChildProcess running, ended;
  ASSERT_NE(running.pi.dwProcessId, 0u);
  ASSERT_NE(ended.pi.dwProcessId, 0u);
  ended.End();
  const std::string killed_copy = CopyOf(path_, ended.pi.dwProcessId);
  const std::string running_copy = CopyOf(path_, running.pi.dwProcessId);
  const std::string other_file_copy = CopyOf(folder_ + "\\qmZ.ini", ended.pi.dwProcessId);
  for (const std::string& f : {killed_copy, running_copy, other_file_copy})
    Put(f, "[Config]\r\nFl");  // as a kill in the middle of a write leaves it
  {
    qm::ProfileSave save(path_);
    save.ini().Write("Config", "TabWait", "45");
    ASSERT_TRUE(save.Commit());
  }
  EXPECT_EQ(GetFileAttributesA(killed_copy.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA(running_copy.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA(other_file_copy.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(ReadKey("Config", "Flag"), "8") << "the file, not a leftover copy, was saved over";
  EXPECT_EQ(ReadKey("Config", "TabWait"), "45");
}

// A file that another program holds open alone cannot be copied: a save that writes fails and
// says why, one that only reads (a load) is no failure.
TEST_F(ProfileSaveTest, AFileThatCannotBeCopiedFailsOnlyASaveThatWrites) {
  Put(path_, kOriginal);
  for (const bool writes : {false, true}) {
    HANDLE held = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
      qm::ProfileSave save(path_);
      if (writes) EXPECT_FALSE(save.ini().Write("Config", "TabWait", "45"));
      EXPECT_EQ(save.Commit(), !writes) << "writes " << writes;
      if (writes) EXPECT_EQ(save.error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    CloseHandle(held);
    EXPECT_EQ(Bytes(path_), kOriginal);
    EXPECT_EQ(Files(), std::vector<std::string>{"qm.ini"}) << "writes " << writes;
  }
}

TEST_F(ProfileSaveTest, ASaveIntoAFolderThatIsGoneFailsAndSaysWhy) {
  qm::ProfileSave save(folder_ + "\\missing\\qm.ini");
  EXPECT_FALSE(save.ini().Write("Config", "TabWait", "45"));
  EXPECT_FALSE(save.Commit());
  EXPECT_EQ(save.error(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(Files().empty());
}

}  // namespace

DWORD WINAPI CloseAfterAMoment(void* handle) {
  Sleep(300);
  CloseHandle(static_cast<HANDLE>(handle));
  return 0;
}

// Another instance reading the file holds it open for a moment without sharing its deletion;
// the save must wait for that moment instead of failing with "access denied".
TEST_F(ProfileSaveTest, AReaderHoldingTheFileForAMomentDoesNotFailTheSave) {
  Put(path_, kOriginal);
  HANDLE reader = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  HANDLE closer = CreateThread(nullptr, 0, CloseAfterAMoment, reader, 0, nullptr);
  ASSERT_NE(closer, nullptr);
  {
    qm::ProfileSave save(path_);
    ASSERT_TRUE(save.ini().Write("Config", "TabWait", "45"));
    EXPECT_TRUE(save.Commit()) << save.error();
  }
  WaitForSingleObject(closer, INFINITE);
  CloseHandle(closer);
  EXPECT_EQ(ReadKey("Config", "TabWait"), "45");
  EXPECT_EQ(Files(), std::vector<std::string>{"qm.ini"});
}
