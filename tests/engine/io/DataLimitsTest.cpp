// Hostile documents: deep nesting, alias bombs, numbers no field can hold, outside text in
// messages. Each case is the shortest input that once crashed, ran away or misreported.
#include "engine/io/DataLimits.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Reflection.h"
#include "engine/io/DataAsset.h"
#include "engine/io/DataError.h"
#include "engine/io/DataNode.h"
#include "engine/io/DataReader.h"
#include "engine/io/LayerTable.h"
#include "engine/io/ReadContext.h"
#include "engine/io/Template.h"

namespace Engine::IO {

class LimitsRecord : public Reflected {
  KESTRO_REFLECTED(LimitsRecord)
 public:
  float speed = 1.0f;
  double far = 1.0;
  std::vector<std::string> names;
};
KESTRO_TYPE(LimitsRecord, "Kestro.Tests.LimitsRecord", void)
void LimitsRecord::Reflect(Engine::TypeBuilder<LimitsRecord>& t) {
  t.field("speed", &LimitsRecord::speed).field("far", &LimitsRecord::far).field("names", &LimitsRecord::names);
}

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// n lists inside each other: "[[[]]]" for 3.
std::string Nested(int n) { return std::string(static_cast<std::size_t>(n), '[') + std::string(static_cast<std::size_t>(n), ']'); }

// Nine levels of nine references each: 9^9 values once expanded, from a few hundred bytes.
std::string AliasBomb(int levels) {
  std::string text = "a0: &a0 [x, x, x, x, x, x, x, x, x]\n";
  // For i = 1 this adds "a1: &a1 [*a0, ..., *a0]", so an anchor stands before the aliases that use
  // it. Eight references carry a comma and the ninth does not. The scalars add up as 9 + 81 + 729
  // and so on: the text grows by one line per level, the expanded tree about ninefold.
  for (int i = 1; i < levels; ++i) {
    const std::string prev = "*a" + std::to_string(i - 1);
    text += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [" + Repeat(prev + ", ", 8) + prev + "]\n";
  }
  return text;
}

enum class Format { Yaml, Json };

// The text goes to the parser that format picks; mentions is a piece the error message must
// contain, so a case fails when its document is refused for another reason.
struct HostileCase {
  const char* name;
  Format format;
  std::string text;
  const char* mentions;
};

class HostileDocuments : public ::testing::TestWithParam<HostileCase> {};

// Runs each document through its parser and checks the DataError: the file it names, a message
// that starts with that name, the expected reason and a length under 200 bytes. FAIL returns from
// the test, so the catch is reached only by a thrown DataError.
TEST_P(HostileDocuments, AreRefusedWithTheFileNamed) {
  const HostileCase& c = GetParam();
  try {
    if (c.format == Format::Yaml) ParseYaml(c.text, "remote.yaml");
    else ParseJson(c.text, "remote.yaml");
    FAIL() << "accepted";
  } catch (const DataError& e) {
    EXPECT_EQ(e.file(), "remote.yaml");
    EXPECT_EQ(std::string(e.what()).rfind("remote.yaml:", 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    EXPECT_LT(std::string(e.what()).size(), 200u) << "one readable line";
  }
}

// The unclosed lists must be refused for their depth, not for the missing brackets. Six alias
// levels are the fewest that pass 200000 values: five expand to 66429 scalars, six to 597870. In
// the last case neither part is too deep alone, but the 200 lists behind the alias, placed inside
// 100 others, make 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileDocuments,
    ::testing::Values(
        HostileCase{"JsonAMillionOpenLists", Format::Json, std::string(1000000, '['), "nested deeper than 256"},
        HostileCase{"JsonDeepListInAField", Format::Json, "{\"botNames\": " + std::string(100000, '[') + "}",
                    "nested deeper than 256"},
        HostileCase{"JsonOneLevelTooDeep", Format::Json, Nested(kMaxDataDepth + 1), "nested deeper than 256"},
        HostileCase{"JsonTooManyNames", Format::Json, [] {
                      std::string t = "{";
                      // Builds {"k0":0,"k1":0,...} with 210000 different names; the last comma
                      // then becomes the closing brace, so the text is well-formed and only its
                      // size can be refused.
                      for (int i = 0; i < 210000; ++i) t += "\"k" + std::to_string(i) + "\":0,";
                      t.back() = '}';
                      return t;
                    }(), "more than 200000 values"},
        HostileCase{"YamlAMillionOpenLists", Format::Yaml, std::string(1000000, '['), "nested deeper than 256"},
        HostileCase{"YamlOneLevelTooDeep", Format::Yaml, Nested(kMaxDataDepth + 1), "nested deeper than 256"},
        HostileCase{"YamlBlockMapsTooDeep", Format::Yaml, [] {
                      std::string t;
                      // Each key is indented one space more than the one above, which puts it
                      // inside that one's value. Counting from 0 up to and including kMaxDataDepth
                      // gives one map more than allowed.
                      for (int i = 0; i <= kMaxDataDepth; ++i) t += std::string(static_cast<std::size_t>(i), ' ') + "k:\n";
                      return t;
                    }(), "nested deeper than 256"},
        HostileCase{"YamlNineLevelsOfAliases", Format::Yaml, AliasBomb(9), "more than 200000 values"},
        HostileCase{"YamlSixLevelsOfAliases", Format::Yaml, AliasBomb(6), "more than 200000 values"},
        HostileCase{"YamlAliasOfItself", Format::Yaml, "a: &a [*a]\n", "alias may not refer"},
        HostileCase{"YamlDeepAliasInAShallowList", Format::Yaml,
                    "a: &a " + Nested(200) + "\nb: " + std::string(100, '[') + "*a" + std::string(100, ']') + "\n",
                    "nested deeper than 256"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataLimits, TheDeepestAllowedNestingAndAModestAliasAreRead) {
  EXPECT_NO_THROW(ParseJson(Nested(kMaxDataDepth), "ok.json"));
  EXPECT_NO_THROW(ParseYaml(Nested(kMaxDataDepth), "ok.yaml"));
  // Aliases are part of YAML; three levels of nine is 819 values.
  const DataDocument doc = ParseYaml(AliasBomb(3), "ok.yaml");
  ASSERT_TRUE(doc.root.IsMap());
  EXPECT_EQ(doc.root.Find("a2")->items.size(), 9u);
  EXPECT_EQ(doc.root.Find("a2")->items[8].items.size(), 9u);
}

TEST(DataLimits, CopiesAndDestructionOfTheDeepestTreeAreSafe) {
  // The outer map takes one level, so kMaxDataDepth - 1 lists bring the whole document exactly to
  // the limit.
  const DataDocument doc = ParseJson("{\"a\": " + Nested(kMaxDataDepth - 1) + "}", "deep.json");
  DataNode copy = doc.root;  // recursive copy: bounded by the limit
  int depth = 0;
  // Follows the first item down and counts the lists. The innermost list is empty, which ends the
  // walk, and the count must equal the number of lists written.
  for (const DataNode* n = copy.Find("a"); n && n->IsSequence(); n = n->items.empty() ? nullptr : &n->items[0]) ++depth;
  EXPECT_EQ(depth, kMaxDataDepth - 1);
}

// ---- numbers ---------------------------------------------------------------------------------

struct NumberCase {
  const char* name;
  const char* json;
  const char* mentions;
};

class NumbersNoFieldHolds : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumbersNoFieldHolds, AreRefusedAndChangeNothing) {
  LimitsRecord r;
  try {
    OverwriteFromJson(GetParam().json, "remote-config.json", r);
    FAIL() << "accepted";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
  }
  EXPECT_EQ(r.speed, 1.0f);
  EXPECT_EQ(r.far, 1.0);
}

// 1e300 fits a double but lies far past the largest float, about 3.4e38, and -1e39 is just past it
// on the negative side. 1e999 is too large even for a double, so it fails with a different
// message.
INSTANTIATE_TEST_SUITE_P(Cases, NumbersNoFieldHolds,
                         ::testing::Values(NumberCase{"HugeFloat", R"({"speed": 1e300})", "key \"speed\": \"1e300\" is too large"},
                                           NumberCase{"HugeNegativeFloat", R"({"speed": -1e39})", "too large for a float"},
                                           NumberCase{"DoubleBeyondRange", R"({"far": 1e999})", "number overflow"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataLimits, AYamlInfinityIsNoNumber) {
  LimitsRecord r;
  EXPECT_THROW(ReadYaml("speed: .inf\n", "s.yaml", r), DataError);
  EXPECT_THROW(ReadYaml("speed: 1e300\n", "s.yaml", r), DataError);
  EXPECT_NO_THROW(ReadYaml("speed: 3.4e38\n", "s.yaml", r));
  EXPECT_FLOAT_EQ(r.speed, 3.4e38f);
}

// ---- outside text in messages ----------------------------------------------------------------

struct QuoteCase {
  const char* name;
  std::string text;
  std::size_t max;
  std::string shown;
};

class QuotedText : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedText, IsEscapedAndCut) { EXPECT_EQ(QuoteText(GetParam().text, GetParam().max), GetParam().shown); }

// The control-byte text is given its length, 5, because the literal would otherwise end at the
// zero byte. \xc3\xa9 is one whole UTF-8 character and stays as it is; \xff can never occur in
// UTF-8 and a \xc3 with nothing after it is incomplete, so both are escaped.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedText,
    ::testing::Values(QuoteCase{"Plain", "speed", 60, "\"speed\""},
                      QuoteCase{"ControlBytes", std::string("a\0b\n\x01", 5), 60, "\"a\\0b\\n\\x01\""},
                      QuoteCase{"QuotesAndBackslashes", "say \"hi\"\\", 60, "\"say \\\"hi\\\"\\\\\""},
                      QuoteCase{"Utf8StaysReadable", "caf\xc3\xa9", 60, "\"caf\xc3\xa9\""},
                      QuoteCase{"BrokenUtf8IsEscaped", "\xff\xc3", 60, "\"\\xff\\xc3\""},
                      QuoteCase{"LongWordsAreCut", std::string(1000000, 'w'), 8, "\"wwwwwwww\"..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataLimits, AMillionCharacterWordInBrokenJsonIsCutShort) {
  try {
    ParseJson("{\"a\": " + std::string(1000000, 't') + "}", "remote-config.json");
    FAIL() << "accepted";
  } catch (const DataError& e) {
    EXPECT_LT(std::string(e.what()).size(), 300u) << e.what();
  }
}

TEST(DataLimits, KeysFromOutsideAreQuotedInErrors) {
  LimitsRecord r;
  try {
    ReadJson("{\"" + std::string(100000, 'k') + "\\u0000\": 1}", "bad.json", r);
    FAIL() << "accepted";
  } catch (const DataError& e) {
    const std::string what = e.what();
    EXPECT_LT(what.size(), 400u) << what;
    EXPECT_EQ(what.find('\0'), std::string::npos);
    EXPECT_NE(what.find("kkk\"..."), std::string::npos) << what;
  }
  try {
    // The parser decodes the YAML escape \x01 to a single control byte, and the message has to
    // show it as the four characters \x01 again.
    ReadYaml("? \"a\\x01b\"\n: 1\n", "bad.yaml", r);
    FAIL() << "accepted";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("no field \"a\\x01b\""), std::string::npos) << e.what();
  }
}

TEST(DataLimits, TemplateTextInErrorsIsQuotedAndCut) {
  LayerTable layers;
  ReadContext context;
  context.layers = &layers;
  struct Case {
    std::string yaml;
    std::string mentions;
  };
  const Case cases[] = {
      {"name: a\nlayer: \"x\\x1by\"\n", "unknown layer \"x\\x1by\""},
      {"name: a\ncomponents:\n  - " + std::string(1000, 'T') + ": {}\n", "unknown type \"" + std::string(60, 'T') + "\"..."},
      {"class: " + std::string(5000, 'C') + "\n", ""},
  };
  for (const Case& c : cases) {
    // One try serves both readers: ReadDataAsset runs only if Template::Read returns, and a
    // DataError from either is checked the same way.
    try {
      (void)Template::Read(ParseYaml(c.yaml, "t.yaml"), context);
      (void)ReadDataAsset(ParseYaml(c.yaml, "t.yaml"), context);
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
      EXPECT_LT(std::string(e.what()).size(), 300u) << e.what();
    }
  }
}

// ---- who is to blame -------------------------------------------------------------------------

struct MaterialLike : Reflected {
  KESTRO_REFLECTED(MaterialLike)
};
KESTRO_TYPE(MaterialLike, "Kestro.Tests.MaterialLike", void)

void MaterialLike::Reflect(Engine::TypeBuilder<MaterialLike>&) {}

struct UsesMaterial {
  KESTRO_RECORD(UsesMaterial)
  MaterialLike* material = nullptr;
};
KESTRO_TYPE(UsesMaterial, "Kestro.Tests.UsesMaterial", void)
void UsesMaterial::Reflect(Engine::TypeBuilder<UsesMaterial>& t) { t.field("material", &UsesMaterial::material); }

TEST(DataLimits, ABrokenAssetIsReportedAsItselfThenWhoAskedForIt) {
  ReadContext context;
  MaterialLike coin;
  // The resolver has three outcomes: it throws for an asset that is itself broken, returns the
  // object, or returns null for an unknown name. It captures coin by reference, so coin must live
  // through the reads.
  context.SetAssetResolver(TypeOf<MaterialLike>(), [&](std::string_view name) -> void* {
    if (name == "Broken") throw std::runtime_error("assets/Materials/Broken.yaml:3: key 'shader': no shader named 'Glas'");
    // A void* keeps no type, so the pointer is first turned into the Reflected base, the type it
    // has to be cast back to.
    if (name == "Coin") return static_cast<Reflected*>(&coin);
    return nullptr;
  });
  UsesMaterial record;
  try {
    ReadDocument(ParseYaml("\nmaterial: Broken\n", "showcase.yaml"), TypeOf<UsesMaterial>(), &record, context);
    FAIL() << "accepted";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(),
                 "assets/Materials/Broken.yaml:3: key 'shader': no shader named 'Glas' (needed by showcase.yaml:2: key \"material\")");
    EXPECT_EQ(e.file(), "showcase.yaml");
  }
  try {
    ReadDocument(ParseYaml("material: Nope\n", "showcase.yaml"), TypeOf<UsesMaterial>(), &record, context);
    FAIL() << "accepted";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(), "showcase.yaml:1: key \"material\": no MaterialLike asset named \"Nope\"");
  }
}

TEST(DataLimits, AnEmptyLayerTableIsRefusedWhereItIs) {
  try {
    LayerTable::Read(ParseYaml("", "assets/Settings/layers.yaml"));
    FAIL() << "accepted";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("assets/Settings/layers.yaml:1: the layer table is empty"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace Engine::IO
