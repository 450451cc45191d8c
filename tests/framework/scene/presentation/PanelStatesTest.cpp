#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/scene/presentation/PanelStates.h"

namespace {

using Kestro::Entities::CollectPanelStates;
using Kestro::Entities::PanelStateSet;

TEST(PanelStates, FileNamesOfThePanelGiveItsCombinations) {
  const std::vector<std::string> names{
      "CoinsPanel-Menu-null",   "CoinsPanel-Store-null", "CoinsPanel-Menu-Settings",
      "CoinsPanelWide-Menu-null",  // another class whose name begins the same way
      "KeysPanel-Game-null",       // another panel
      "CoinsPanel-Menu",           // no popup part
      "CoinsPanel--null",          // no screen
      "CoinsPanel-Finish-null-old",  // only the second and third parts count
  };
  EXPECT_EQ(CollectPanelStates(names, "CoinsPanel"),
            (PanelStateSet{{"Menu", "null"}, {"Store", "null"}, {"Menu", "Settings"}, {"Finish", "null"}}));
  EXPECT_TRUE(CollectPanelStates(names, "Missing").empty());
}

}  // namespace
