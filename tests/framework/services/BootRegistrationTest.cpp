#include <gtest/gtest.h>

#include "framework/core/BootTable.h"

namespace {

// The facades that have start-up work register it under their boot entry.
TEST(ServicesBoot, FacadesRegisterTheirInitialisers) {
  for (const char* key : {"Kestro.Services.Ad", "Kestro.Services.Banner", "Kestro.Services.Analytics",
                          "Kestro.Services.Build", "Kestro.Services.Develop", "Kestro.Services.Services"}) {
    const auto* entry = Kestro::ClassInitialisers::Global().Find(key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_NE(entry->initialiser, nullptr) << key;
  }
}

}  // namespace
