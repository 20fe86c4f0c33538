// Path and name helpers in code page 932 and in a single-byte page: the first line is a path,
// the second a name or character list. Results that are parts of the path must be parts of it,
// and a repaired file name must be a valid one.
#include "folderview/portable/file_name.h"
#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"
#include "fuzz/fuzz_input.h"
#include "tabs/portable/path_ops_cp.h"

namespace {

// Compares bytes, not addresses, so a result that is a copy passes as well as a view into the
// path. An empty tail matches every text, which lets a path without a name or extension pass.
bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const qm::CodePage& cp = in.CodePage();
  // The reads from here on are in a fixed order: moving one changes what a stored input means.
  const char c = static_cast<char>(in.Byte());
  const std::string path(in.Line());
  const std::string other(in.Line());

  const std::string_view name = qm::NamePart(cp, path);
  QM_FUZZ_CHECK(EndsWith(path, name));
  QM_FUZZ_CHECK(EndsWith(path, qm::ExtensionPart(cp, path)));
  // npos stands for no extension; any other result must index a real dot in the path.
  const size_t dot = qm::ExtensionDot(cp, path);
  QM_FUZZ_CHECK(dot == std::string_view::npos || (dot < path.size() && path[dot] == '.'));
  (void)qm::ExecutableClass(cp, path);
  // Helpers that edit in place get a copy, since the later checks still compare with the untouched
  // path.
  std::string stripped = path;
  (void)qm::StripExtension(cp, stripped);
  std::string parent = path;
  (void)qm::ParentInPlace(cp, parent);
  QM_FUZZ_CHECK(parent.size() <= path.size());
  (void)qm::JoinPath(path, other);
  (void)qm::IsUncPath(path);
  (void)qm::IsDriveLetterRoot(path);
  std::string root = path;
  (void)qm::IsDriveRoot(cp, root, [](const std::string& p) { return p.size() % 2 == 1; });
  (void)qm::RootOf(cp, path);
  (void)qm::ServerOf(cp, path);
  std::string trimmed = path;
  qm::TrimTrailingBackslashes(cp, trimmed);

  // Here "not found" is the path's length, not npos, so path[first] is read only after that case
  // is ruled out.
  const size_t first = qm::FindChar(cp, path, c, true);
  const size_t last = qm::FindChar(cp, path, c, false);
  QM_FUZZ_CHECK(first <= path.size() && last <= path.size());
  QM_FUZZ_CHECK(first == path.size() || path[first] == c);
  (void)qm::FindLastChar(cp, path, c);
  QM_FUZZ_CHECK(qm::CountChar(cp, path, c) <= path.size());
  std::string replaced = path;
  qm::ReplaceChar(cp, replaced, c, 0);
  // Replacing c by zero must leave no c, except when c is itself zero and the call changes
  // nothing.
  QM_FUZZ_CHECK(qm::CountChar(cp, replaced, c) == 0 || c == 0);
  replaced = path;
  // The cap of 8 bytes bounds the growth: 100 matches become at most 800 bytes.
  qm::ReplaceCharByText(cp, replaced, c, other.substr(0, 8));
  replaced = path;
  (void)qm::ReplaceText(cp, replaced, other, "x", in.Byte() & 1);
  std::string blanked = path;
  qm::BlankOutNameChars(cp, blanked);
  QM_FUZZ_CHECK(qm::SameText(cp, path, path) == 0);
  QM_FUZZ_CHECK(qm::SameText(cp, qm::Lowered(cp, path), path) == 0);
  std::string upper = path;
  qm::UpperInPlace(cp, upper);
  std::string_view rest;
  // The remainder is looked at only after a match.
  if (qm::StartsWith(cp, path, other, &rest)) QM_FUZZ_CHECK(EndsWith(path, rest));
  (void)qm::InList(cp, other, name, '|');

  std::string repaired;
  const bool valid = qm::ValidFileName(cp, path, &repaired);
  // The repaired name must pass whatever the path was, even an empty one, and a name already valid
  // must come back unchanged.
  QM_FUZZ_CHECK(qm::ValidFileName(cp, repaired));
  QM_FUZZ_CHECK(!valid || repaired == path);

  const qm::PathOps ops = qm::PathOpsFor(cp);
  (void)ops.same_text(path, other);
  (void)ops.parent_of(path);
  (void)ops.root_of(path);
  (void)ops.is_root(path);
  (void)ops.name_part(path);
  return 0;
}
