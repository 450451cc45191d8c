/*
 * Reads YAML and JSON text into one reflected class, Sample, whose fields cover the value kinds
 * under test, and compares them with what the text said. A shared fixture supplies a read context
 * that can resolve a single mesh by name. The error cases check the place and reason each failure
 * reports and that a refused document leaves the object untouched. The last test writes a filled
 * object in both formats and reads it back, so writer and reader are held to each other.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/DataError.h"
#include "engine/io/DataReader.h"
#include "engine/io/DataWriter.h"

namespace readertest {

// The gap between 0 and 3 is used by the error cases: 2 lies between the two values but has no
// name, so it must be refused.
enum class Mood { Calm = 0, Angry = 3 };

struct Point {
  KESTRO_RECORD(Point)
  float x = 0.0f;
  int weight = 0;
};

class Mesh : public Engine::Reflected {
  KESTRO_REFLECTED(Mesh)
 public:
  std::string name;
};

class Sample : public Engine::Reflected {
  KESTRO_REFLECTED(Sample)
 public:
  bool flag = false;
  int count = 0;
  // One byte wide, so 255 is the largest number accepted and 300 is refused as out of range.
  std::uint8_t small = 0;
  float speed = 0.0f;
  double precise = 0.0;
  std::string label = "unset";
  glm::vec2 v2{0.0f};
  glm::vec3 v3{0.0f};
  glm::vec4 v4{0.0f};
  Engine::Color tint;
  // glm takes w first, so this is the identity rotation.
  glm::quat turn{1, 0, 0, 0};
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  std::vector<Point> points;
  Point origin;
  Mesh* mesh = nullptr;
  // Stays null in the reading tests. An error case uses it to show that object references are
  // accepted only in templates.
  Engine::Object* owner = nullptr;
};

}  // namespace readertest

KESTRO_DECLARE_ENUM(readertest::Mood)
KESTRO_ENUM(readertest::Mood, "Tests.Reader.Mood", {{"Calm", 0}, {"Angry", 3}})

namespace readertest {

KESTRO_TYPE(Point, "Tests.Reader.Point", void)
void Point::Reflect(Engine::TypeBuilder<Point>& t) { t.field("x", &Point::x).field("weight", &Point::weight); }

KESTRO_TYPE(Mesh, "Tests.Reader.Mesh", void)
void Mesh::Reflect(Engine::TypeBuilder<Mesh>&) {}

KESTRO_TYPE(Sample, "Tests.Reader.Sample", void)
void Sample::Reflect(Engine::TypeBuilder<Sample>& t) {
  t.field("flag", &Sample::flag)
      .field("count", &Sample::count)
      .field("small", &Sample::small)
      .field("speed", &Sample::speed)
      .field("precise", &Sample::precise)
      .field("label", &Sample::label)
      .field("v2", &Sample::v2)
      .field("v3", &Sample::v3)
      .field("v4", &Sample::v4)
      .field("tint", &Sample::tint)
      .field("turn", &Sample::turn)
      .field("mood", &Sample::mood)
      .field("numbers", &Sample::numbers)
      .field("points", &Sample::points)
      .field("origin", &Sample::origin)
      .field("mesh", &Sample::mesh)
      .field("owner", &Sample::owner);
}

using Engine::IO::DataError;
using Engine::IO::ReadContext;

class DataReaderTest : public ::testing::Test {
 protected:
  DataReaderTest() {
    coin.name = "Coin";
    // The resolver captures this fixture and hands out the address of coin, so tests can compare a
    // read mesh with &coin. Any other name gives null, which the reader reports as a missing
    // asset. The cast to Reflected* is made while the type is still known, before the pointer
    // becomes void*.
    context.SetAssetResolver(Engine::TypeOf<Mesh>(), [this](std::string_view name) -> void* {
      return name == "Coin" ? static_cast<Engine::Reflected*>(&coin) : nullptr;
    });
  }
  Mesh coin;
  ReadContext context;
};

// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped:
// for unit quaternions both 1 and -1 mean equal. Inputs that are not of unit length would break
// this.
void ExpectNear(const glm::quat& a, const glm::quat& b) {
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << a.x << " " << a.y << " " << a.z << " " << a.w;
}

TEST_F(DataReaderTest, ReadsEveryValueKindFromYaml) {
  Sample s;
  Engine::IO::ReadYaml(R"(
flag: True
count: -42
small: 255
speed: 2.5
precise: 1e-3
label: "hello world"
v2: [1, 2]
v3: {x: 1, y: 2, z: 3}
v4: [1, 2, 3, 4]
tint: "#ff000080"
turn: [0, 90, 0]
mood: Angry
numbers: [3, 1, 2]
points:
  - {x: 1.5, weight: 2}
  - {x: -1}
origin: {weight: 7}
mesh: Coin
)", "sample.yaml", s, context);
  EXPECT_TRUE(s.flag);
  EXPECT_EQ(s.count, -42);
  EXPECT_EQ(s.small, 255);
  EXPECT_FLOAT_EQ(s.speed, 2.5f);
  EXPECT_DOUBLE_EQ(s.precise, 1e-3);
  EXPECT_EQ(s.label, "hello world");
  EXPECT_EQ(s.v2, glm::vec2(1, 2));
  EXPECT_EQ(s.v3, glm::vec3(1, 2, 3));
  EXPECT_EQ(s.v4, glm::vec4(1, 2, 3, 4));
  EXPECT_FLOAT_EQ(s.tint.r, 1.0f);
  EXPECT_FLOAT_EQ(s.tint.g, 0.0f);
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(s.tint.a, 128.0f / 255.0f, 1e-6f);
  ExpectNear(s.turn, Engine::Transform::EulerToQuat({0, 90, 0}));
  EXPECT_EQ(s.mood, Mood::Angry);
  EXPECT_EQ(s.numbers, (std::vector<int>{3, 1, 2}));
  ASSERT_EQ(s.points.size(), 2u);
  EXPECT_FLOAT_EQ(s.points[0].x, 1.5f);
  EXPECT_EQ(s.points[0].weight, 2);
  EXPECT_FLOAT_EQ(s.points[1].x, -1.0f);
  EXPECT_EQ(s.origin.weight, 7);
  EXPECT_EQ(s.mesh, &coin);
}

TEST_F(DataReaderTest, ReadsTheOtherSpellingsFromJson) {
  Sample s;
  s.v3 = {9, 9, 9};
  Engine::IO::ReadJson(R"({
  "mood": 3,
  "tint": [0.5, 0.25, 1],
  "v3": {"y": 5},
  "turn": {"x": 0, "y": 0, "z": 0.7071068, "w": 0.7071068},
  "label": "",
  "numbers": [],
  "mesh": null
})", "sample.json", s, context);
  EXPECT_EQ(s.mood, Mood::Angry);
  // Three numbers are enough for a colour; alpha is then 1.
  EXPECT_EQ(s.tint, Engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_EQ(s.v3, glm::vec3(9, 5, 9));  // components a map leaves out keep their values
  // 0.7071068 is both the sine and the cosine of 45 degrees, half the angle, so the four
  // components spell a turn of 90 degrees about z.
  ExpectNear(s.turn, Engine::Transform::EulerToQuat({0, 0, 90}));
  EXPECT_EQ(s.label, "");
  EXPECT_TRUE(s.numbers.empty());
  EXPECT_EQ(s.mesh, nullptr);
}

struct ErrorCase {
  const char* name;
  bool json;
  const char* text;
  int line;
  const char* key;
  const char* reason;  // part of the message
};

// GoogleTest finds this overload through the namespace of its argument and prints the case name in
// failures instead of raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter interface alone, because DataReaderTest already derives from ::testing::Test
// and TestWithParam would bring in a second copy of it.
class DataReaderErrorTest : public DataReaderTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DataReaderErrorTest, NamesFileLineAndKey) {
  const ErrorCase& c = GetParam();
  const std::string file = c.json ? "assets/Settings/foo.json" : "assets/Settings/foo.yaml";
  Sample s;
  // Neither the default nor a value that a case writes. Several documents set count correctly
  // before the line that fails, so a reader that stored fields as it went would show up in the
  // last check.
  s.count = 11;
  try {
    if (c.json) Engine::IO::ReadJson(c.text, file, s, context);
    else Engine::IO::ReadYaml(c.text, file, s, context);
    FAIL() << "no error for " << c.name;
  } catch (const DataError& e) {
    const std::string message = e.what();
    EXPECT_EQ(e.file(), file);
    EXPECT_EQ(e.line(), c.line) << message;
    EXPECT_EQ(e.key(), c.key) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    // Syntax errors have no key, so that part is left out for them. For UnknownField the message
    // must start with assets/Settings/foo.yaml:2: key "bogus": and a space.
    const std::string where = c.key[0] ? fmt::format("{}:{}: key \"{}\": ", file, c.line, c.key) : fmt::format("{}:{}: ", file, c.line);
    EXPECT_EQ(message.rfind(where, 0), 0u) << message;
  }
  EXPECT_EQ(s.count, 11) << "a bad document must change nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataReaderErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownField", false, "count: 1\nbogus: 2\n", 2, "bogus", "has no field \"bogus\""},
        ErrorCase{"WrongType", false, "count: 1\nlabel: x\nspeed: fast\n", 3, "speed", "expected a number"},
        ErrorCase{"QuotedNumber", false, "count: \"3\"\n", 1, "count", "expected an integer"},
        ErrorCase{"ListElement", false, "count: 2\npoints:\n  - {x: 1}\n  - {x: no}\n", 4, "points[1].x", "expected a number"},
        ErrorCase{"OutOfRange", false, "count: 5\nsmall: 300\n", 2, "small", "outside [0, 255]"},
        ErrorCase{"UnknownEnum", false, "count: 5\nmood: Sleepy\n", 2, "mood", "one of Calm, Angry"},
        ErrorCase{"UnknownEnumNumber", false, "count: 5\nmood: 2\n", 2, "mood", "not a value of"},
        ErrorCase{"ShortVector", false, "count: 5\nv3: [1, 2]\n", 2, "v3", "3 numbers, found 2"},
        ErrorCase{"BadColour", false, "tint: \"#12\"\n", 1, "tint", "colour"},
        ErrorCase{"MissingAsset", false, "count: 1\nmesh: Nope\n", 2, "mesh", "no Mesh asset named \"Nope\""},
        ErrorCase{"RefOutsideTemplate", false, "count: 1\nmesh: {ref: .}\n", 2, "mesh", "expected the name of a Mesh asset"},
        ErrorCase{"ObjectRefOutsideTemplate", false, "count: 1\nowner: {ref: .}\n", 2, "owner", "only be read in templates"},
        ErrorCase{"NotABool", false, "flag: yes please\n", 1, "flag", "expected true or false"},
        ErrorCase{"MalformedYaml", false, "count: 1\nv3: [1, 2\nlabel: x\n", 3, "", "malformed YAML"},
        ErrorCase{"UnknownFieldJson", true, "{\n  \"count\": 1,\n  \"bogus\": 2\n}", 3, "bogus", "has no field"},
        ErrorCase{"WrongTypeJson", true, "{\n  \"count\": 1.5\n}\n", 2, "count", "expected an integer"},
        ErrorCase{"StringForNumberJson", true, "{\n  \"count\": 1,\n\n  \"speed\": \"2\"}", 4, "speed", "expected a number"},
        ErrorCase{"NumberForStringJson", true, "{\"label\":\n 5}", 2, "label", "expected a string"},
        ErrorCase{"MalformedJson", true, "{\n  \"count\": 1,\n  \"label\": \n}", 4, "", "malformed JSON"},
        ErrorCase{"DuplicateKeyJson", true, "{\"count\": 1,\n\"count\": 2}", 2, "count", "duplicate key"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(DataReaderTest, JsonOverwriteKeepsUntouchedFields) {
  Sample s;
  s.count = 4;
  s.label = "kept";
  s.points = {{1.0f, 1}};
  Engine::IO::OverwriteFromJson(R"({"speed": 7.5, "mood": "Angry"})", "remote", s, context);
  EXPECT_FLOAT_EQ(s.speed, 7.5f);
  EXPECT_EQ(s.mood, Mood::Angry);
  EXPECT_EQ(s.count, 4);
  EXPECT_EQ(s.label, "kept");
  ASSERT_EQ(s.points.size(), 1u);

  // A bad value anywhere leaves every field as it was, the good ones included.
  EXPECT_THROW(Engine::IO::OverwriteFromJson(R"({"count": 9, "speed": "x"})", "remote", s, context), DataError);
  EXPECT_EQ(s.count, 4);
  EXPECT_FLOAT_EQ(s.speed, 7.5f);
}

TEST_F(DataReaderTest, WrittenYamlAndJsonReadBackTheSame) {
  Sample a;
  a.flag = true;
  a.count = -7;
  a.small = 200;
  // Neither 0.1f nor 1.0 / 3.0 is a short decimal in binary, and both are compared for equality
  // below, so the writer must put out enough digits to restore every bit.
  a.speed = 0.1f;
  a.precise = 1.0 / 3.0;
  a.label = "true";  // a string that looks like a bool stays a string
  a.v2 = {1, -2};
  a.v3 = {0.25f, 0.5f, 0.75f};
  a.v4 = {1, 2, 3, 4};
  a.tint = Engine::Color(0.1f, 0.2f, 0.3f, 0.4f);
  a.turn = Engine::Transform::EulerToQuat({10, 20, 30});
  a.mood = Mood::Angry;
  a.numbers = {5, 6};
  a.points = {{1.5f, 2}, {2.5f, 3}};
  a.origin = {3.0f, 4};
  a.mesh = &coin;
  Engine::IO::WriteContext names;
  // The inverse of the fixture's resolver. The void* holds a Reflected address, so it is cast to
  // that first and only then down to Mesh. The name it returns, Coin, is what lets the reader find
  // &coin again.
  names.SetAssetNamer(Engine::TypeOf<Mesh>(), [](const void* m) {
    return static_cast<const Mesh*>(static_cast<const Engine::Reflected*>(m))->name;
  });

  for (bool json : {false, true}) {
    const std::string text = json ? Engine::IO::WriteJson(a, names) : Engine::IO::WriteYaml(a, names);
    Sample b;
    if (json) Engine::IO::ReadJson(text, "out.json", b, context);
    else Engine::IO::ReadYaml(text, "out.yaml", b, context);
    SCOPED_TRACE(text);
    EXPECT_EQ(b.flag, a.flag);
    EXPECT_EQ(b.count, a.count);
    EXPECT_EQ(b.small, a.small);
    EXPECT_EQ(b.speed, a.speed);
    EXPECT_EQ(b.precise, a.precise);
    EXPECT_EQ(b.label, a.label);
    EXPECT_EQ(b.v2, a.v2);
    EXPECT_EQ(b.v3, a.v3);
    EXPECT_EQ(b.v4, a.v4);
    EXPECT_EQ(b.tint, a.tint);
    // Only the rotation has to survive, within the tolerance of ExpectNear; the components need
    // not match bit for bit.
    ExpectNear(b.turn, a.turn);
    EXPECT_EQ(b.mood, a.mood);
    EXPECT_EQ(b.numbers, a.numbers);
    ASSERT_EQ(b.points.size(), 2u);
    EXPECT_EQ(b.points[1].x, 2.5f);
    EXPECT_EQ(b.points[1].weight, 3);
    EXPECT_EQ(b.origin.weight, 4);
    EXPECT_EQ(b.mesh, &coin);
  }
}

}  // namespace readertest
