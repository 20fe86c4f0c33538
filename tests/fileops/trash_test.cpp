// The trash on real folders: a deletion's stamp folder and script, and restoring it.
#include "fileops/trash.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "core/app_context.h"
#include "fileops/portable/trash_rules.h"
#include "tests/folder_files.h"
#include "tests/file_bytes.h"
#include "tests/folderview/temp_folder.h"

namespace {

using qmtest::ReadBytes;
using qmtest::WriteBytes;
using qmtest::FilesIn;
using qmtest::TempFolder;



// True for files and folders alike, as both have attributes; a failed query of any kind counts as
// absent.
bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Members are built in the order declared, so temp must stay first: the two paths below it are
// made from its path.
struct TrashFixture {
  TempFolder temp{"trash"};
  std::string source = temp.path() + "\\src";
  std::string drive_folder = temp.path() + "\\QM\\Trash\\E";
  std::unique_ptr<qm::AppContext> app = std::make_unique<qm::AppContext>();
  // Only src and QM are made here. Trash and its subfolder E are left out on purpose, so that
  // MakeTrashDriveFolder has both levels to create.
  TrashFixture() {
    CreateDirectoryA(source.c_str(), nullptr);
    CreateDirectoryA((temp.path() + "\\QM").c_str(), nullptr);
  }
  // A deletion as the delete job makes it: the entry, then the items moved into it.
  std::string Delete(const std::vector<std::string>& names) {
    // names must hold at least one entry, since names[0] gives the entry its source folder. The
    // checks below are EXPECT and not ASSERT because ASSERT can only be used in a function that
    // returns void.
    std::string stamp;
    EXPECT_TRUE(qm::MakeTrashDriveFolder(drive_folder));
    EXPECT_TRUE(qm::MakeTrashEntry(drive_folder, source + "\\" + names[0], &stamp));
    for (const std::string& n : names)
      EXPECT_TRUE(MoveFileA((source + "\\" + n).c_str(), (stamp + "\\" + n).c_str())) << n;
    return stamp;
  }
};

TEST(TrashFlow, EachDeletionGetsItsOwnStampFolderAndScriptEvenInOneSecond) {
  TrashFixture f;
  WriteBytes(f.source + "\\a.txt", "alpha");
  std::string first, second;
  ASSERT_TRUE(qm::MakeTrashDriveFolder(f.drive_folder)) << "made with its parent Trash";
  ASSERT_TRUE(qm::MakeTrashEntry(f.drive_folder, f.source + "\\a.txt", &first));
  // Nothing was moved and no time was waited, so both calls normally fall in one second and the
  // second name must still come out different and greater.
  ASSERT_TRUE(qm::MakeTrashEntry(f.drive_folder, f.source + "\\a.txt", &second));
  EXPECT_NE(first, second);
  EXPECT_GT(second, first) << "the later deletion has the greater name";
  for (const std::string& stamp : {first, second}) {
    EXPECT_TRUE(GetFileAttributesA(stamp.c_str()) & FILE_ATTRIBUTE_DIRECTORY) << stamp;
    EXPECT_EQ(ReadBytes(stamp + ".bat"), qm::RestoreScript(f.source, stamp, stamp + ".bat"));
  }
  // The name is the local time of the deletion.
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The extra 1 skips the backslash between the drive folder and the stamp.
  const std::string name = first.substr(f.drive_folder.size() + 1);
  ASSERT_EQ(name.size(), 14u) << name;
  // Only the eight date digits are compared, because the clock has moved on since the entry was
  // made; for 20240131235959 they are 20240131.
  EXPECT_EQ(name.substr(0, 8), qm::StampName({now.wYear, now.wMonth, now.wDay, 0, 0, 0}, 0).substr(0, 8));
  EXPECT_EQ(qm::TrashScripts(f.drive_folder).size(), 2u);
}

TEST(TrashFlow, RestoreBringsItemsBackAndRemovesScriptAndFolder) {
  TrashFixture f;
  WriteBytes(f.source + "\\a.txt", "alpha");
  CreateDirectoryA((f.source + "\\d").c_str(), nullptr);
  WriteBytes(f.source + "\\d\\inner.txt", "inner");
  // One item is a file and one a folder with content, so the restore has to bring back a whole
  // tree as well.
  const std::string stamp = f.Delete({"a.txt", "d"});
  ASSERT_FALSE(Exists(f.source + "\\a.txt"));
  ASSERT_TRUE(qm::RestoreTrashScript(*f.app, stamp + ".bat"));
  EXPECT_EQ(ReadBytes(f.source + "\\a.txt"), "alpha");
  EXPECT_EQ(ReadBytes(f.source + "\\d\\inner.txt"), "inner");
  EXPECT_FALSE(Exists(stamp));
  EXPECT_FALSE(Exists(stamp + ".bat"));
}

TEST(TrashFlow, RestoreOverAnExistingNameKeepsBoth) {
  TrashFixture f;
  WriteBytes(f.source + "\\a.txt", "old");
  const std::string stamp = f.Delete({"a.txt"});
  // Written after the deletion, so the restore finds its target name taken and has to give the old
  // file the name a1.txt.
  WriteBytes(f.source + "\\a.txt", "new");
  ASSERT_TRUE(qm::RestoreTrashScript(*f.app, stamp + ".bat"));
  EXPECT_EQ(ReadBytes(f.source + "\\a.txt"), "new");
  EXPECT_EQ(ReadBytes(f.source + "\\a1.txt"), "old");
  // The list is sorted by byte value and '.' comes before '1', hence a.txt first.
  EXPECT_EQ(FilesIn(f.source), (std::vector<std::string>{"a.txt", "a1.txt"}));
}

TEST(TrashFlow, AFailedRestoreKeepsTheTrashCopyAndItsScript) {
  TrashFixture f;
  WriteBytes(f.source + "\\a.txt", "alpha");
  const std::string stamp = f.Delete({"a.txt"});
  // The folder to come back to is now a file: nothing can be moved there.
  RemoveDirectoryA(f.source.c_str());
  // The path is free again because the deletion emptied the folder and an empty folder can be
  // removed.
  WriteBytes(f.source, "in the way");
  EXPECT_FALSE(qm::RestoreTrashScript(*f.app, stamp + ".bat"));
  EXPECT_EQ(ReadBytes(stamp + "\\a.txt"), "alpha");
  EXPECT_TRUE(Exists(stamp + ".bat"));
}

TEST(TrashFlow, AScriptWithoutItsLabelOrFolderRestoresNothing) {
  TrashFixture f;
  ASSERT_TRUE(qm::MakeTrashDriveFolder(f.drive_folder));
  const std::string script = f.drive_folder + "\\20240131235959.bat";
  // The script has no line of a colon and a folder, such as the second script below carries. Its
  // stamp folder is made, so the lacking label is the one reason to refuse.
  WriteBytes(script, "xcopy\r\n");
  CreateDirectoryA((f.drive_folder + "\\20240131235959").c_str(), nullptr);
  EXPECT_FALSE(qm::RestoreTrashScript(*f.app, script));
  EXPECT_TRUE(Exists(script));
  const std::string orphan = f.drive_folder + "\\20240131235958.bat";
  WriteBytes(orphan, ":" + f.source + "\r\n");
  EXPECT_FALSE(qm::RestoreTrashScript(*f.app, orphan)) << "no stamp folder beside it";
  EXPECT_TRUE(Exists(orphan));
}

}  // namespace
