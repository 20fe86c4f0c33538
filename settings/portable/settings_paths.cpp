/*
 * Builds the path of a settings file from its folder, page and owning window, and the folder of a
 * placement from the platform folders handed in.
 */
#include "settings/portable/settings_paths.h"

namespace qm {

std::string SettingsFileNameFor(const std::string& settings_folder, int page,
                                const WindowFileOwner& owner) {
  if (page <= 0) return JoinPath(settings_folder, "qm.ini");
  // Union goes before network, and network before drive. A drive text starting with C and page 3
  // give "qmC2.ini".
  std::string x;
  if (owner.union_windows)
    x = "UN";
  else if (owner.network)
    x = "NET";
  else if (!owner.drive_text.empty())
    x = owner.drive_text.substr(0, 1);
  std::string name = "qm" + x;
  if (page >= 2) name += std::to_string(page - 1);
  return JoinPath(settings_folder, name + ".ini");
}

std::string PlacementFolder(uint32_t placement, const PlacementSources& s) {
  switch (PlacementOf(placement)) {
    case 0x6000: return JoinPath(s.program_folder, s.data_name);
    case 0x2000: return JoinPath(s.app_data, s.data_name);
    case 0x4000: return JoinPath(s.documents, s.user_name + "s" + s.data_name);
    default: return JoinPath(s.program_folder, s.user_name);
  }
}

}  // namespace qm
