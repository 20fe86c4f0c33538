// The command line: switches first, then the folder text split into folders, over a fake file
// system.
#include "core/portable/command_switches.h"
#include "core/portable/folder_arguments.h"
#include "fuzz/fake_files.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const qm::CodePage& cp = in.CodePage();
  const qmfuzz::FakeFiles fs(in.Byte());
  const qm::SwitchReading reading = qm::ReadSwitches(in.Rest());
  std::string text = reading.folder_text;
  std::vector<std::string> list;
  qm::ParseFolderArguments(cp, text, fs, list);
  for (const std::string& folder : list) (void)qm::NormalizeFolderArgument(cp, folder, fs);
  return 0;
}
