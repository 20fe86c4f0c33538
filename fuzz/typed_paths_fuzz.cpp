// Texts typed into the address bar and the folders around them, in code page 932 and in a
// single-byte page: the first line is the typed text, the second the current folder. The same
// texts go through the path variables, the tab texts, the up and root moves and the rules that
// map a folder to its instance.
#include "core/portable/drive_windows.h"
#include "core/portable/instance_rules.h"
#include "core/portable/settings_broadcast.h"
#include "fuzz/fake_files.h"
#include "fuzz/fuzz_input.h"
#include "shell/portable/path_variable.h"
#include "tabs/portable/navigation.h"
#include "tabs/portable/path_ops_cp.h"
#include "tabs/portable/tab_text.h"
#include "tabs/portable/typed_path.h"

namespace {

qm::PathVariableFolders Folders() {
  qm::PathVariableFolders f;
  f.windows = "C:\\WINDOWS";
  f.system = "C:\\WINDOWS\\system32";
  f.temp = "C:\\TEMP";
  f.program_files = "C:\\Program Files";
  f.documents = "C:\\My Documents";
  f.desktop = "C:\\Desktop";
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const qm::CodePage& cp = in.CodePage();
  const uint8_t bits = in.Byte();
  const qmfuzz::FakeFiles fs(bits);
  const std::string text(in.Line());
  const std::string folder(in.Line());
  const qm::PathOps ops = qm::PathOpsFor(cp);

  (void)qm::TypedNameAcceptable(cp, text);
  (void)qm::ValidPath(cp, text);
  (void)qm::NamesItsDriveOrServer(text);
  const std::string absolute = qm::AgainstFolder(cp, text, folder);
  const auto exists = [&fs](const std::string& p) { return fs.Exists(p); };
  const std::string deepest = qm::DeepestExistingPart(cp, absolute, exists);
  QM_FUZZ_CHECK(deepest.empty() || fs.Exists(deepest));
  (void)qm::ResolveTypedPath(cp, text, folder, fs);

  size_t length = 0;
  if (qm::FindPathVariable(text, cp.is_lead_byte, &length) != qm::PathVariable::kNone)
    QM_FUZZ_CHECK(length > 0 && length <= text.size());
  std::string expanded = text;
  if (!qm::ExpandPathVariable(expanded, cp.is_lead_byte, Folders)) QM_FUZZ_CHECK(expanded == text);
  (void)qm::WithoutTrailingBackslash(text, cp.is_lead_byte);

  (void)qm::TabText(folder, bits & 1, ops);
  (void)qm::DriveOrServer(folder, ops);
  const qm::UpTarget up = qm::GoUpTarget(folder, bits & 2, ops);
  // From a folder a tab can show (a drive's or a server's), up leads to a shorter folder:
  // walking up ends.
  const bool absolute_folder =
      (folder.size() >= 3 && folder[1] == ':' && folder[2] == '\\') || folder.starts_with("\\\\");
  if (up.kind == qm::UpTarget::kOpen && absolute_folder)
    QM_FUZZ_CHECK(up.path.size() < folder.size());
  (void)qm::GoRootTarget(folder, bits & 4, ops);

  const std::string root = qm::InstanceRootOf(cp, folder);
  QM_FUZZ_CHECK(qm::ServerNameOf(cp, root).size() <= qm::kMaxServerName);
  (void)qm::ServerNameOf(cp, text);
  std::string argument = text;
  (void)qm::ClassifyRoot(cp, argument, exists);
  (void)qm::IsBareDrive(text);
  (void)qm::NormalizeBareDrive(text);
  const std::string key = qm::LocalInstanceKey(root, bits & 8);
  (void)qm::FormatInstanceName(text, key);
  (void)qm::WorkFolderPath(cp, folder, key);
  (void)qm::RelaunchArgument(root);
  (void)qm::IsAtOrUnder(cp, text, folder);
  if (!folder.empty() && folder.find_first_not_of('\\') != std::string::npos)
    QM_FUZZ_CHECK(qm::IsAtOrUnder(cp, folder, folder));
  (void)qm::DriveWindowsToRelaunch({text, folder, root}, folder);
  return 0;
}
