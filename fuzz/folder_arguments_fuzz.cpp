// The command line: switches first, then the folder text split into folders. The file system is
// a fake whose answers follow from the path, so every kind of answer is met.
#include "core/portable/command_switches.h"
#include "core/portable/folder_arguments.h"
#include "fuzz/fuzz_input.h"

namespace {

class FakeFiles : public qm::PathQueries {
 public:
  explicit FakeFiles(uint8_t seed) : seed_(seed) {}
  bool Exists(const std::string& path) const override { return Bit(path, 1); }
  bool IsFolder(const std::string& path) const override { return Bit(path, 2); }
  bool IsArchive(const std::string& path) const override { return Bit(path, 4); }
  std::string ShortcutTarget(const std::string& path) const override {
    return Bit(path, 8) ? path.substr(0, path.size() / 2) : std::string();
  }

 private:
  bool Bit(const std::string& path, unsigned bit) const {
    return ((path.size() + seed_) & bit) != 0;
  }
  uint8_t seed_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const qm::CodePage& cp = in.CodePage();
  const FakeFiles fs(in.Byte());
  const qm::SwitchReading reading = qm::ReadSwitches(in.Rest());
  std::string text = reading.folder_text;
  std::vector<std::string> list;
  qm::ParseFolderArguments(cp, text, fs, list);
  for (const std::string& folder : list) (void)qm::NormalizeFolderArgument(cp, folder, fs);
  return 0;
}
