/*
 * Turns file names into the set of screen and popup pairs for one panel class, skipping names that
 * do not parse and storing a repeated pair once.
 */
#include "framework/scene/presentation/PanelStates.h"

namespace Kestro::Entities {

bool ParsePanelStateName(std::string_view fileName, std::string_view panelClass, PanelState& out) {
  // For class "Shop", "ShopBig-Main-null" fails because "B", not a dash, follows the class name.
  if (fileName.size() <= panelClass.size() || fileName.substr(0, panelClass.size()) != panelClass ||
      fileName[panelClass.size()] != '-')
    return false;
  // "Shop-Main-null-2" leaves "Main-null-2": the dash at index 4 gives screen "Main", and the cut
  // at the next dash gives popup "null".
  const std::string_view rest = fileName.substr(panelClass.size() + 1);
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 >= rest.size()) return false;
  const std::string_view screen = rest.substr(0, dash);
  std::string_view popup = rest.substr(dash + 1);
  // Only the second and third parts name the combination.
  if (const std::size_t more = popup.find('-'); more != std::string_view::npos) popup = popup.substr(0, more);
  // Catches "Shop-Main--2", where the popup part is empty once cut.
  if (popup.empty()) return false;
  out = {std::string(screen), std::string(popup)};
  return true;
}

PanelStateSet CollectPanelStates(const std::vector<std::string>& fileNames, std::string_view panelClass) {
  PanelStateSet states;
  PanelState state;
  for (const std::string& name : fileNames)
    if (ParsePanelStateName(name, panelClass, state)) states.insert(state);
  return states;
}

}  // namespace Kestro::Entities
