// The time routine and the attribute walk on real files and folders.
#include "fileops/time_stamps.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "core/app_context.h"
#include "fileops/attributes.h"
#include "settings/message_box.h"
#include "tests/folderview/temp_folder.h"
#include "tests/settings/dialog_answerer.h"

namespace {

using qmtest::DialogAnswerer;
using qmtest::ErrorAnswerer;
using qmtest::TempFolder;

// The fields are taken as UTC, with no time zone step; minutes, seconds and milliseconds stay zero
// from the braces, so each stamp falls on a whole hour.
FILETIME Utc(int year, int month, int day, int hour) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wHour = static_cast<WORD>(hour);
  FILETIME ft{};
  SystemTimeToFileTime(&st, &ft);
  return ft;
}

struct Times {
  FILETIME creation, access, write;
};
// Reads the times by path, which serves files and folders alike. A failed read is recorded without
// stopping the test, because an ASSERT cannot be used in a function that returns a value; the
// times are then all zero.
Times TimesOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA d{};
  EXPECT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) << path;
  return {d.ftCreationTime, d.ftLastAccessTime, d.ftLastWriteTime};
}
bool Same(const FILETIME& a, const FILETIME& b) {
  return CompareFileTime(&a, &b) == 0;
}

// Leaves a file of one byte, replacing an old one of that name. The handle shares nothing, so it
// has to be closed before a later open of the file can succeed. A failed ASSERT leaves only this
// function; the calling test goes on.
void MakeFile(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  DWORD n = 0;
  WriteFile(h, "x", 1, &n, nullptr);
  CloseHandle(h);
}

// Every time of the path set to `t` directly, as a starting point.
void SetAll(const std::string& path, const FILETIME& t) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFile open a folder; without it the folder half
  // of the tests would fail here. The right to write attributes is all that SetFileTime needs.
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  SetFileTime(h, &t, &t, &t);
  CloseHandle(h);
}

// Whether the file system keeps a creation time of its own: Wine on Linux reports the last
// write time as the creation time, so a creation time set alone does not read back there.
bool KeepsCreationTimes(const std::string& folder) {
  const std::string probe = folder + "\\creation.probe";
  MakeFile(probe);
  HANDLE h = CreateFileA(probe.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // The two dates must differ: where the creation time merely mirrors the write time, 2002 reads
  // back instead of 2001 and the answer is false. With equal dates every file system would seem to
  // keep it.
  const FILETIME c = Utc(2001, 1, 1, 0), w = Utc(2002, 1, 1, 0);
  SetFileTime(h, &c, nullptr, &w);
  CloseHandle(h);
  const bool kept = Same(TimesOf(probe).creation, c);
  DeleteFileA(probe.c_str());
  return kept;
}

// googletest builds a new fixture object for each test, so no test sees the files or the
// AppContext state of another. Path() only joins a name to the temporary folder; it creates
// nothing.
class StampFiles : public ::testing::Test {
 protected:
  StampFiles() : root_("stamps") {}
  std::string Path(const std::string& name) const { return root_.path() + "\\" + name; }
  TempFolder root_;
  qm::AppContext app_;
};

// Runs three switch combinations on a file and on a folder, six items in all. Times whose switch
// is absent must still read `before`, so the test catches a stamp set too many as well as one
// missing.
TEST_F(StampFiles, EachSwitchSetsItsOwnTimesOnFilesAndFolders) {
  const FILETIME before = Utc(2020, 5, 10, 8);
  const FILETIME wanted = Utc(2024, 2, 29, 12);
  struct Case {
    uint32_t switches;
    // Access and write time share one field because a single switch, kFlagSetWriteTime, is
    // expected to move both.
    bool creation, access_and_write;
  };
  const Case cases[] = {{qm::kFlagSetCreationTime, true, false},
                        {qm::kFlagSetWriteTime, false, true},
                        {qm::kFlagSetCreationTime | qm::kFlagSetWriteTime, true, true}};
  const bool keeps_creation = KeepsCreationTimes(root_.path());
  if (!keeps_creation) printf("note: this file system keeps no creation times; not checked\n");
  // The script names a title that no dialog should bear; what counts is that `seen` is still empty
  // after the loop.
  DialogAnswerer none({{"(no dialog)", {}, nullptr}});
  for (const Case& c : cases) {
    for (bool folder : {false, true}) {
      // The switch value in the name gives each case its own file and folder, so no case starts
      // from an item that an earlier one stamped.
      const std::string path = Path((folder ? "dir" : "file") + std::to_string(c.switches));
      if (folder) ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
      else MakeFile(path);
      // Creating the item stamped it with the present time, so the known starting point has to be
      // set after that and before the call under test.
      SetAll(path, before);
      qm::TimeFailure failure;
      ASSERT_TRUE(qm::SetPathTime(app_, nullptr, path, wanted, c.switches, &failure))
          << path << " error " << failure.error;
      const Times t = TimesOf(path);
      if (keeps_creation) EXPECT_TRUE(Same(t.creation, c.creation ? wanted : before)) << path;
      EXPECT_TRUE(Same(t.write, c.access_and_write ? wanted : before)) << path;
      EXPECT_TRUE(Same(t.access, c.access_and_write ? wanted : before)) << path;
    }
  }
  EXPECT_TRUE(none.seen.empty());
}

TEST_F(StampFiles, ReadOnlyFilesAndFilesHeldOpenByOthersGetTheirTimes) {
  const FILETIME wanted = Utc(2001, 1, 2, 3);
  const std::string read_only = Path("ro.txt"), held = Path("held.txt");
  MakeFile(read_only);
  MakeFile(held);
  // Set only after MakeFile has closed its handle, since a file already marked read-only cannot be
  // opened for writing.
  ASSERT_TRUE(SetFileAttributesA(read_only.c_str(), FILE_ATTRIBUTE_READONLY));
  // Another program holds the file open and shares it with nobody.
  HANDLE lock = CreateFileA(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(qm::SetPathTime(app_, nullptr, read_only, wanted, qm::kFlagSetWriteTime));
  EXPECT_TRUE(qm::SetPathTime(app_, nullptr, held, wanted, qm::kFlagSetWriteTime));
  // The lock spans both SetPathTime calls and is released before the times are read, so the new
  // write time must also outlast the holder's close. The holder wrote nothing through its handle.
  CloseHandle(lock);
  EXPECT_TRUE(Same(TimesOf(read_only).write, wanted));
  EXPECT_TRUE(Same(TimesOf(held).write, wanted));
  EXPECT_TRUE(GetFileAttributesA(read_only.c_str()) & FILE_ATTRIBUTE_READONLY)
      << "the file stays read-only";
  // DeleteFile refuses a file with the read-only mark, so the mark is taken off once it has been
  // checked.
  SetFileAttributesA(read_only.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The failure is handed back through `failure`: the system's error code, with `reported` false to
// say that no dialog was shown. The caller can then tell the user once, not twice.
TEST_F(StampFiles, AFileThatIsGoneFailsWithTheSystemsReasonForTheCallerToReport) {
  DialogAnswerer none({{"(no dialog)", {}, nullptr}});
  qm::TimeFailure failure;
  EXPECT_FALSE(qm::SetPathTime(app_, nullptr, Path("gone.txt"), Utc(2020, 1, 1, 0),
                               qm::kFlagSetWriteTime, &failure));
  EXPECT_EQ(failure.error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(failure.reported);
  // seen[0] is evaluated only when the expectation fails, and then the list has an entry.
  EXPECT_TRUE(none.seen.empty()) << none.seen[0].title;
}

// A read-only drive of the test run (tools/test.sh mounts one holding "a.txt").
TEST_F(StampFiles, OnAReadOnlyDriveNothingIsSetAndTheFailureIsTold) {
  char value[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("QM_ENGINE_READ_ONLY", value, sizeof value))
    GTEST_SKIP() << "QM_ENGINE_READ_ONLY is not set";
  // The variable holds the drive without a closing backslash, as one is added here before the file
  // name.
  const std::string drive = value, file = drive + "\\a.txt";
  const Times file_before = TimesOf(file), folder_before = TimesOf(drive);
  const FILETIME wanted = Utc(2003, 3, 3, 3);
  qm::TimeFailure on_file, on_folder;
  std::vector<qmtest::SeenDialog> seen;
  {
    // The answerer lives just for the two calls. What it saw is copied out before it ends, and the
    // checks below work on that copy.
    ErrorAnswerer answers;
    EXPECT_FALSE(qm::SetPathTime(app_, nullptr, file, wanted, qm::kTimeSwitches, &on_file));
    EXPECT_FALSE(qm::SetPathTime(app_, nullptr, drive, wanted, qm::kTimeSwitches, &on_folder));
    seen = answers.Seen();
  }
  // A file is the caller's to report; a folder that cannot even be opened is reported here.
  EXPECT_FALSE(on_file.reported);
  EXPECT_NE(on_file.error, 0u);
  EXPECT_NE(on_folder.error, 0u);
  // The folder's failure may or may not have been reported by the call itself. The dialogs must
  // agree with the flag: one when it is set, none when it is not, and never one for the file.
  ASSERT_EQ(seen.size(), on_folder.reported ? 1u : 0u);
  if (on_folder.reported) {
    EXPECT_EQ(seen[0].title, qm::ErrorTitle(on_folder.error, qm::kLocationFolderTime));
    EXPECT_NE(seen[0].texts.find(drive), std::string::npos) << seen[0].texts;
  }
  EXPECT_TRUE(Same(TimesOf(file).write, file_before.write));
  EXPECT_TRUE(Same(TimesOf(drive).write, folder_before.write));
}

// Each accepted date goes to UTC and back and must return field by field. A refused date stops at
// the first check, as there is no file time to convert back.
TEST(LocalDateToUtc, TheFileTimeRangeHoldsAndDatesComeBackAsTheyWent) {
  struct Case {
    qm::DateFields date;
    bool ok;
  };
  const Case cases[] = {
      {{2024, 2, 29, 12, 0, 0}, true},
      {{2023, 12, 31, 23, 59, 59}, true},
      {{30827, 6, 1, 0, 0, 0}, true},
      {{30828, 1, 1, 0, 0, 0}, false},  // past the last year a file time holds
      {{99999, 1, 1, 0, 0, 0}, false},
      {{1600, 12, 31, 0, 0, 0}, false},  // the dialog never hands over such a year
  };
  for (const Case& c : cases) {
    FILETIME utc{};
    ASSERT_EQ(qm::LocalDateToUtc(c.date, &utc), c.ok) << c.date.year;
    if (!c.ok) continue;
    qm::DateFields back;
    ASSERT_TRUE(qm::UtcToLocalDate(utc, &back));
    EXPECT_EQ(back, c.date) << c.date.year;
  }
}

TEST_F(StampFiles, AttributesReachEveryEntryBelowAFolderButNotTheFolderItself) {
  const std::string tree = Path("tree");
  // Parents stand before their children because CreateDirectory makes one level at a time. The
  // loops below start at index 1 to leave out "tree", the folder whose own attributes must not
  // change.
  const std::vector<std::string> folders = {"tree", "tree\\sub", "tree\\sub\\deep", "tree\\empty"};
  const std::vector<std::string> files = {"tree\\a.txt", "tree\\sub\\b.txt",
                                          "tree\\sub\\deep\\c.txt"};
  for (const auto& f : folders) ASSERT_TRUE(CreateDirectoryA(Path(f).c_str(), nullptr));
  for (const auto& f : files) MakeFile(Path(f));

  const DWORD wanted = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  std::string failed;
  DWORD error = 0;
  ASSERT_TRUE(qm::SetAttributesBelow(tree, wanted, &failed, &error)) << failed << " " << error;
  // Read-only is 1, hidden 2 and system 4, together 7. The mask drops other bits, such as the
  // archive mark of a new file, that would upset an exact comparison.
  constexpr DWORD kClassic = 0x7;
  for (const auto& f : files)
    EXPECT_EQ(GetFileAttributesA(Path(f).c_str()) & kClassic, wanted) << f;
  // Wine keeps no read-only mark on folders; hidden and system it keeps.
  for (size_t i = 1; i < folders.size(); ++i) {
    const DWORD a = GetFileAttributesA(Path(folders[i]).c_str());
    EXPECT_EQ(a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_DIRECTORY))
        << folders[i];
  }
  EXPECT_EQ(GetFileAttributesA(tree.c_str()) & kClassic, 0u) << "the folder itself is the caller's";

  // Nothing clears every classic bit again, read-only files included.
  ASSERT_TRUE(qm::SetAttributesBelow(tree, 0, &failed, &error)) << failed << " " << error;
  for (const auto& f : files) EXPECT_EQ(GetFileAttributesA(Path(f).c_str()) & kClassic, 0u) << f;
  for (size_t i = 1; i < folders.size(); ++i)
    EXPECT_EQ(GetFileAttributesA(Path(folders[i]).c_str()) & kClassic, 0u) << folders[i];
}

// With nothing to list, the path reported is that of the folder passed in, not of an entry below
// it, and the error is not zero.
TEST_F(StampFiles, AFolderThatCannotBeListedIsTheFirstFailure) {
  std::string failed;
  DWORD error = 0;
  EXPECT_FALSE(qm::SetAttributesBelow(Path("missing"), FILE_ATTRIBUTE_HIDDEN, &failed, &error));
  EXPECT_EQ(failed, Path("missing"));
  EXPECT_NE(error, 0u);
}

}  // namespace
