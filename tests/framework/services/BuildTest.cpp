/*
 * Drives Build through its start-up read of the build record and checks what GetInfo then returns.
 * Most tests write a small YAML record under the fixture's temporary roots, run Initialize, and
 * compare the parsed fields, the source that won or the error raised. The last test points the
 * roots at the folder the real build fills. The parsed record is static state of Build, so a test
 * calls Initialize after changing files and before reading.
 */
#include "framework/services/Build.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/io/DataError.h"
#include "framework/core/BootTable.h"
#include "framework/core/Exceptions.h"
#include "tests/framework/services/ServicesFixture.h"

namespace {

using Kestro::Services::Build;
using Kestro::Services::ServiceResources;

using BuildTest = ServicesTesting::ServicesTest;

TEST_F(BuildTest, ReadsTheRecordWhenTheClassInitialises) {
  generated.Write("generated/Settings/build.yaml",
                  "id: 12\nnumber: 340\nversion: \"1.4.0\"\ncommit: \"0123abc\"\nbranch: \"release/1.4\"\n");
  EXPECT_TRUE(runtime.EnsureClassInitialised("Kestro.Services.Build"));
  EXPECT_EQ(Build::GetInfo(), (Build::Info{12, 340, "1.4.0", "0123abc", "release/1.4"}));
}

TEST_F(BuildTest, GeneratedRecordComesBeforeOneInTheAssetFolder) {
  assets.Write("assets/Settings/build.yaml", "id: 1\n");
  generated.Write("generated/Settings/build.yaml", "id: 2\n");
  Build::Initialize();
  EXPECT_EQ(Build::GetInfo().id, 2);
  // With the generated record gone, the same call falls back to the asset folder, so the id goes
  // from 2 to 1. It also shows that Initialize reads the files again instead of keeping its first
  // result.
  std::filesystem::remove(generated.path() / "generated/Settings/build.yaml");
  Build::Initialize();
  EXPECT_EQ(Build::GetInfo().id, 1);
}

TEST_F(BuildTest, WithoutARecordOnlyGetInfoFails) {
  Build::Initialize();
  EXPECT_FALSE(Build::info().has_value());
  try {
    Build::GetInfo();
    FAIL() << "GetInfo answered without a record";
  } catch (const Kestro::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "Build info is only available when you build with Kestro Continues Integration.");
  }
  // info() gives access to the stored optional itself, so filling it by hand is enough for GetInfo
  // to answer without a file.
  Build::info() = Build::Info{5, 6, "v", "c", "b"};
  EXPECT_EQ(Build::GetInfo().number, 6);
}

TEST_F(BuildTest, BadRecordNamesTheFileLineAndKey) {
  generated.Write("generated/Settings/build.yaml", "id: 1\nnumber: lots\n");
  try {
    Build::Initialize();
    FAIL() << "a bad record was accepted";
  } catch (const Engine::IO::DataError& e) {
    EXPECT_NE(e.file().find("build.yaml"), std::string::npos);
    EXPECT_EQ(e.line(), 2);
    EXPECT_EQ(e.key(), "number");
  }
}

TEST_F(BuildTest, TheBuildWritesARecordWithTheVersionAndCommit) {
  const auto root = ServiceResources::DefaultGeneratedRoot();
  ASSERT_FALSE(root.empty());
  // Replaces the temporary roots set by the fixture. The asset root stays empty so that only the
  // generated record can answer.
  ServiceResources::SetRoots({{}, root});
  Build::Initialize();
  ASSERT_TRUE(Build::info().has_value());
  EXPECT_FALSE(Build::GetInfo().version.empty());
  EXPECT_GE(Build::GetInfo().number, 0);
  // A checkout has a 40-digit commit; a source tree without git has none.
  EXPECT_TRUE(std::regex_match(Build::GetInfo().commit, std::regex("([0-9a-f]{40})?"))) << Build::GetInfo().commit;
}

}  // namespace
