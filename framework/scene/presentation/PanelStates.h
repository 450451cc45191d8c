#pragma once
// The (screen, popup) combinations a panel is shown in, read from the names of its data files:
// "<PanelClass>-<Screen>-<Popup>", one combination per file, "null" for no popup open. The files'
// contents are not read.
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestro::Entities {

using PanelState = std::pair<std::string, std::string>;  // screen name, popup name
using PanelStateSet = std::set<PanelState>;

// The combination a file name gives a panel class, if the name belongs to that class: it must
// begin with the class name and "-", then hold a screen and a popup separated by "-".
bool ParsePanelStateName(std::string_view fileName, std::string_view panelClass, PanelState& out);
// Every combination the file names give the panel class; other names are ignored.
PanelStateSet CollectPanelStates(const std::vector<std::string>& fileNames, std::string_view panelClass);

}  // namespace Kestro::Entities
