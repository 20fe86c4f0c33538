// The settings file: a fuzz input is a code page byte and ini text ("[Config]", "Flag=...", ...).
// Every settings group and the list of drive windows is read from it, written to a second store
// and read back from there; stored numbers are read leniently.
#include "core/portable/drive_windows.h"
#include "folderview/portable/parse_number.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/ini_text.h"
#include "settings/portable/settings_keys.h"
#include "settings/portable/settings_values.h"

namespace {

qm::SettingsEnv Env(const qm::CodePage& cp) {
  qm::SettingsEnv env;
  env.text = [](int id) { return "text" + std::to_string(id); };
  env.folder_exists = [](const std::string& p) { return p.size() % 3 == 0; };
  env.file_exists = [](const std::string& p) { return p.size() % 2 == 0; };
  env.is_lead_byte = cp.is_lead_byte;
  return env;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const uint32_t mask = 0xFFFFFFFFu;
  const qm::CodePage& cp = in.CodePage();
  const qm::SettingsEnv env = Env(cp);
  const std::string_view text = in.Rest();
  qmtest::MemoryIni ini;
  qmfuzz::ReadIniText(text, ini);

  qm::SettingsValues values;
  qm::SetSettingsDefaults(values, env);
  qm::LoadOptionWords(values, ini);
  qm::LoadSettingsGroups(values, ini, env, mask);
  for (int which = 0; which < 2; ++which) qm::LoadFontFields(values.font[which], which, ini, env);

  qmtest::MemoryIni saved;
  qm::SaveSettingsGroups(values, saved, env, mask);
  qm::SaveTabStyleKey(values, saved);
  qm::SaveListStyleKey(values, saved);
  for (int which = 0; which < 2; ++which) qm::SaveFontFields(values.font[which], which, saved);
  qm::SettingsValues again;
  qm::SetSettingsDefaults(again, env);
  qm::LoadOptionWords(again, saved);
  qm::LoadSettingsGroups(again, saved, env, mask);

  // The drive windows of the last run, as stored and as written back.
  const std::vector<std::string> roots = qm::ReadDriveWindows(ini);
  qm::WriteDriveWindows(saved, roots);
  QM_FUZZ_CHECK(qm::ReadDriveWindows(saved) == roots);

  // Numbers as every stored value is read; the written form reads back as the same number.
  for (const auto& section : ini.sections) {
    for (const auto& [key, value] : section.keys) {
      const int32_t n = qm::ParseNumber(value);
      QM_FUZZ_CHECK(qm::ParseNumber(qm::SignedText(n)) == n);
      QM_FUZZ_CHECK(qm::ParseNumber(qm::UnsignedText(static_cast<uint32_t>(n))) == n);
      QM_FUZZ_CHECK(qm::FitText(value, qm::kTitleCapacity, cp.is_lead_byte).size() <=
                    qm::kTitleCapacity);
    }
  }
  return 0;
}
