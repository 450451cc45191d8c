/*
 * Exercises the sharing service through its static functions against the desktop bridge that the
 * fixture supplies. A test passes a callback that appends its answer to a shared list, then
 * compares that list with the clipboard, the data folder or a replaced bridge slot. The stock
 * bridge answers during the call itself; where a slot is replaced, the answer has to arrive as a
 * message to the events object. The last two tests leave requests aside and drive the converter
 * that turns textures and render targets into pictures.
 */
#include "framework/services/device/Share.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "framework/core/Exceptions.h"
#include "framework/resources/storage/Converter.h"
#include "tests/framework/services/device/DeviceFixture.h"

namespace Kestro::Services {
namespace {

using ::testing::ElementsAre;
using Result = Share::Result;

class ShareTest : public Testing::DeviceTest {
 protected:
  // The two opaque colours sit on one diagonal, so a flipped or channel-swapped picture no longer
  // equals the original. The lookup hands out the address of a fixture member and knows one name,
  // "share"; any other name gives null, which is how tests get a texture that can't be found.
  ShareTest() {
    Share::Initialize();
    picture.SetPixel(0, 0, Engine::Color(1, 0, 0, 1));
    picture.SetPixel(1, 1, Engine::Color(0, 0, 1, 1));
    texture = Engine::Render::Texture(picture, "share");
    Managers::Converter::sources().findTexture = [this](const std::string& path) {
      return path == "share" ? &texture : nullptr;
    };
  }
  Share::Callback Record() {
    return [this](Result r) { results.push_back(r); };
  }
  std::string ReadData(const char* name) {
    std::ifstream in(data.root() / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  Engine::Render::Image picture{2, 2};
  Engine::Render::Texture texture;
  std::vector<Result> results;
};

TEST_F(ShareTest, WithoutNetworkEveryRequestFailsAtOnceAndSharesNothing) {
  desktop.reachability = Engine::Platform::NetworkReachability::NotReachable;
  Share::ShareText("hi", Record());
  Share::ShareTextWithLink("hi", Record());
  Share::ShareTexture(Record());
  // No frame has run since the requests, so the three failures must have been delivered inside the
  // calls.
  EXPECT_THAT(results, ElementsAre(Result::Failed, Result::Failed, Result::Failed));
  EXPECT_TRUE(desktop.clipboard.empty());
  EXPECT_FALSE(std::filesystem::exists(data.root() / Share::pictureFileName));
  EXPECT_FALSE(Share::IsAvailable(nullptr));
}

TEST_F(ShareTest, TextWithLinkIsOneTextOnTheClipboardAndAnswersThroughTheEventsObject) {
  // The counter is taken by reference before the request, so it sees an answer raised during the
  // call.
  int& succeeded = Count(Events::ShareSucceed);
  Share::ShareTextWithLink("hi", Record());
  const std::string expected = "hi\n" + Internal::GetStoreLink();
  // One element is expected: the link is joined to the text by a newline, not copied as a second
  // entry.
  EXPECT_THAT(desktop.clipboard, ElementsAre(expected));
  EXPECT_EQ(ReadData(DesktopBridge::shareTextFileName), expected);
  EXPECT_THAT(results, ElementsAre(Result::Succeed));
  EXPECT_EQ(succeeded, 1);
}

TEST_F(ShareTest, ThePictureIsWrittenAsPngInTheDataFolderBeforeItIsShared) {
  Share::ShareTextureWithTextAndLink("look", Record());
  const auto bytes = ReadData(Share::pictureFileName);
  // Decoding and comparing pixels checks the content without tying the test to the encoder's exact
  // bytes.
  const auto decoded = Engine::Render::Image::DecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                        bytes.size(), "share.picture.png");
  EXPECT_EQ(decoded.width, 2);
  EXPECT_EQ(decoded.pixels, picture.pixels);
  EXPECT_THAT(desktop.clipboard, ElementsAre("look\n" + Internal::GetStoreLink()));
  EXPECT_THAT(results, ElementsAre(Result::Succeed));
}

TEST_F(ShareTest, APictureThatCannotBeMadeFailsTheRequest) {
  std::vector<std::string> shared;
  // The lookup gives null for "missing", so the request has to fail before this slot is reached.
  Share::slots().sharePicture = [&](const std::string& name) { shared.push_back(name); };
  Share::ShareTexture("missing", Record());
  EXPECT_THAT(results, ElementsAre(Result::Failed));
  EXPECT_TRUE(shared.empty());
}

TEST_F(ShareTest, AnswersGoToTheLatestRequestOnce) {
  std::vector<std::string> sent;
  // This slot only records and never answers, so both requests stay open until the messages below.
  Share::slots().shareText = [&](const std::string& text) { sent.push_back(text); };
  std::vector<Result> first;
  Share::ShareText("a", [&](Result r) { first.push_back(r); });
  Share::ShareLink(Record());
  // The first message uses up the callback of the second request; the two after it find none,
  // leaving one result.
  runtime.world().SendMessage("events", "OnShare", "Cancelled");
  runtime.world().SendMessage("events", "OnShare", "Succeed");
  runtime.world().SendMessage("events", "OnShare", "Whatever");
  EXPECT_THAT(sent, ElementsAre("a", Internal::GetStoreLink()));
  EXPECT_TRUE(first.empty());
  EXPECT_THAT(results, ElementsAre(Result::Cancelled));
}

TEST_F(ShareTest, TheConverterRefusesWhatIsNeitherAPictureNorARenderTarget) {
  try {
    Managers::Converter::ConvertTexture2Bitmap("nothing/here");
    FAIL() << "no exception";
  } catch (const Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), Managers::Converter::unsupportedMessage);
  }
  // An ordinary texture is refused here because it was not created as a render target.
  EXPECT_THROW(Managers::Converter::ConvertRenderTexture2Texture2D(texture), Exceptions::Exception);
}

TEST_F(ShareTest, RenderTargetsAreReadBackAtTheirSize) {
  auto target = Engine::Render::Texture::RenderTarget(2, 2, 0, "shot");
  Managers::Converter::sources().readTarget = [this](const Engine::Render::Texture&) { return picture; };
  const auto read = Managers::Converter::ConvertRenderTexture2Texture2D(*target);
  EXPECT_EQ(read.pixels, picture.pixels);
  EXPECT_EQ(Managers::Converter::ConvertRenderTexture2Bitmap(*target), Engine::Platform::EncodePng(picture));
  // Without a graphics device nothing can be read: an error, not an empty picture.
  Managers::Converter::sources().readTarget = nullptr;
  EXPECT_THROW(Managers::Converter::ConvertRenderTexture2Texture2D(*target), std::runtime_error);
}

}  // namespace
}  // namespace Kestro::Services
