// Opening one file without the association menu, and starting a program with dropped files:
// recorder copies stand in for the associated programs and log the command line they got.
#include "shell/open_items.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "core/app_context.h"
#include "tests/file_bytes.h"
#include "tests/folderview/temp_folder.h"

namespace {

std::string Recorder() {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, sizeof self);
  std::string path = self;
  return path.substr(0, path.find_last_of('\\') + 1) + "qmrec.exe";
}

std::string ReadAll(const std::string& path) {
  const std::string bytes = qmtest::ReadBytes(path);
  return bytes == "(missing)" ? std::string() : bytes;
}

void Write(const std::string& path, const std::string& bytes) {
  qmtest::WriteBytes(path, bytes);
}

// The log's "start" lines, command lines only (the recorder quotes its own path first).
std::vector<std::string> Starts(const std::string& recorder, size_t expected) {
  std::vector<std::string> lines;
  for (int i = 0; i < 250; ++i) {
    lines.clear();
    const std::string log = ReadAll(recorder + ".log");
    size_t at = 0;
    while ((at = log.find("start\t", at)) != std::string::npos) {
      const size_t end = log.find("\r\n", at);
      const std::string line = log.substr(at, end - at);
      lines.push_back(line.substr(line.find('\t', 6) + 1));
      at = end;
    }
    if (lines.size() >= expected) break;
    Sleep(20);
  }
  return lines;
}

class OpenFileWithRecorders : public ::testing::Test {
 protected:
  OpenFileWithRecorders() : root_("openfile") {
    const std::string r = root_.path();
    app_.instance = GetModuleHandleA(nullptr);
    app_.program_folder = r;
    app_.work_folder = r;
    app_.settings.settings_folder = r;
    app_.settings.message_box_open = true;  // a failed start reports nothing here
    gz_ = r + "\\gzrec.exe";
    txt_ = r + "\\txtrec.exe";
    drop_ = r + "\\droprec.exe";
    for (const std::string* p : {&gz_, &txt_, &drop_})
      CopyFileA(Recorder().c_str(), p->c_str(), FALSE);
    const std::string ini = r + "\\qm.ini";
    WritePrivateProfileStringA("ExApplication", "gz", ("Gz/" + gz_ + "/-d $F -v").c_str(),
                               ini.c_str());
    WritePrivateProfileStringA("ExApplication", "TXT", ("Text/" + txt_ + "/").c_str(), ini.c_str());
    WritePrivateProfileStringA("ExApplication", "zip", "Zip//", ini.c_str());
    CreateDirectoryA((r + "\\my files").c_str(), nullptr);
  }
  std::string At(const std::string& relative) const { return root_.path() + "\\" + relative; }

  qmtest::TempFolder root_;
  qm::AppContext app_;
  std::string gz_, txt_, drop_;
};

TEST_F(OpenFileWithRecorders, OwnAssociationsByExtensionAndContent) {
  const std::string tarball = At("my files\\x.tar.gz");
  const std::string text_doc = At("my files\\readme.doc");
  const std::string word_doc = At("my files\\word.doc");
  Write(tarball, "gz");
  Write(text_doc, "plain text");
  Write(word_doc, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  // x.tar.gz has no entry for tar.gz: the gz entry takes it, the path in quotes for $F.
  qm::OpenFile(app_, tarball, CMD_OPEN_IN_QM);
  const auto gz = Starts(gz_, 1);
  ASSERT_EQ(gz.size(), 1u);
  EXPECT_NE(gz[0].find("-d \"" + tarball + "\" -v"), std::string::npos) << gz[0];
  // A plain-text readme.doc opens with the .txt entry; a compound document does not.
  qm::OpenFile(app_, text_doc, CMD_OPEN_IN_QM);
  qm::OpenFile(app_, word_doc, CMD_OPEN_IN_QM);
  Starts(txt_, 1);
  Sleep(700);  // time for a wrong second start to show
  const auto txt = Starts(txt_, 1);
  ASSERT_EQ(txt.size(), 1u) << "only the text file";
  EXPECT_NE(txt[0].find("\"" + text_doc + "\""), std::string::npos) << txt[0];
}

TEST_F(OpenFileWithRecorders, TheOppositeCommandSwapsTheRunPreference) {
  const std::string text = At("my files\\a.txt");
  Write(text, "x");
  // With "標準の関連付けで実行" (Flag 0x10), 40222 runs the own association.
  app_.settings.flag = 0x10;
  qm::OpenFile(app_, text, CMD_KEY_OPEN_OPPOSITE_ASSOCIATION);
  auto starts = Starts(txt_, 1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NE(starts[0].find("\"" + text + "\""), std::string::npos);
}

TEST_F(OpenFileWithRecorders, DroppedFilesEachStartOrOneJoinedStart) {
  const std::string a = At("my files\\a b.txt"), c = At("my files\\c&d.txt");
  Write(a, "1");
  Write(c, "2");
  // Left button, two files: one start with both names in quotes.
  qm::RunWithDroppedFiles(app_, drop_, {a, c}, false);
  auto starts = Starts(drop_, 1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NE(starts[0].find("\"" + a + "\" \"" + c + "\""), std::string::npos) << starts[0];
  // One file: its name in quotes.
  qm::RunWithDroppedFiles(app_, drop_, {c}, false);
  starts = Starts(drop_, 2);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NE(starts[1].find("\"" + c + "\""), std::string::npos) << starts[1];
}

TEST_F(OpenFileWithRecorders, TheProtectionStopsAnAssociationsProgram) {
  // The own association's program lies in a forbidden folder: nothing starts.
  const std::string text = At("my files\\a.txt");
  Write(text, "x");
  app_.program_folder = At("my files");  // the recorders are not in the program folder now
  app_.settings.flag6 = 0x8000;
  app_.settings.ep_mask = "EXE";
  app_.settings.ep_paths = {root_.path()};
  qm::OpenFile(app_, text, CMD_OPEN_IN_QM);
  Sleep(500);
  EXPECT_EQ(ReadAll(txt_ + ".log"), "");
}

}  // namespace
