/*
 * Tests the Text component against the engine label on the same object. SetText keeps the template
 * and shows it raw, SetData fills the kept template and shows the result, and the tests read it
 * back through the label, GetText or GetValue.
 */
#include "framework/scene/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/framework/scene/PresentationFixture.h"

namespace Kestro::Testing {
namespace {

struct Labels : PresentationWorld {
  // Members initialise in declaration order, so text must stay above label, whose initialiser goes
  // through text.object().
  Entities::Text& text;
  Engine::UI::Text& label;
  Labels()
      : text(MakeObject("label").AddComponent<Entities::Text>()),
        label(text.object().AddComponent<Engine::UI::Text>()) {}
};

TEST(Text, SetDataFillsTheKeptTemplateEachTime) {
  Labels l;
  l.text.SetText("Level {0} of {1}");
  EXPECT_EQ(l.label.text, "Level {0} of {1}");
  l.text.SetData({3, 7});
  EXPECT_EQ(l.label.text, "Level 3 of 7");
  // The template has to survive the first fill, because the shown text no longer holds {0} or {1}
  // for the second SetData to replace.
  EXPECT_EQ(l.text.parameter, "Level {0} of {1}");
  l.text.SetData(std::vector<std::string>{"four", "eight"});
  EXPECT_EQ(l.text.GetText(), "Level four of eight");
}

TEST(Text, ATemplateWithoutPlaceholdersShowsAsItStands) {
  Labels l;
  l.text.SetText("Tap to start");
  l.text.SetData({3, 7});
  EXPECT_EQ(l.text.GetValue(), "Tap to start");
}

TEST(Text, WithoutALabelTheTextIsEmpty) {
  PresentationWorld w;
  auto& bare = w.MakeObject("bare").AddComponent<Entities::Text>();
  bare.SetText("ignored");
  EXPECT_EQ(bare.GetValue(), "");
  EXPECT_EQ(bare.parameter, "ignored");
}

}  // namespace
}  // namespace Kestro::Testing
