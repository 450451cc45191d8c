/*
 * Measures YAML text before a tree of it exists and renders outside text for error messages.
 * CheckYamlBounds feeds the parser's events to a BoundsCounter, whose stack of open collections
 * gives the depth and whose table of finished anchors gives the cost of each alias. The counter
 * stops the parse by throwing from inside an event, and parser exceptions are turned into
 * DataError as well. QuoteText works apart from this, and IsPlainText is answered from its output.
 */
#include "engine/io/DataLimits.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include "engine/io/DataError.h"

namespace Engine::IO {

namespace {

// Counts the document from the parser's events, without building it: an alias adds the size and
// the height of the node it names, so the count is what a tree of the document would hold.
class BoundsCounter : public YAML::EventHandler {
 public:
  explicit BoundsCounter(const std::string& file) : file_(file) {}

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Leaf(mark, anchor); }
  void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string&) override {
    Leaf(mark, anchor);
  }
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    // An anchored collection enters done_ only when it closes, so an alias met while its target is
    // still open finds nothing here.
    const auto it = done_.find(anchor);
    if (it == done_.end()) Fail(mark, "an alias may not refer to the node it is part of");
    Add(mark, it->second.size);
    // The alias opens no frame of its own, so the height of its target is added to the collections
    // around it: 250 open ones and a target of height 7 make 257, over the limit of 256.
    if (static_cast<int>(open_.size()) + it->second.height > kMaxDataDepth) TooDeep(mark);
    Child(it->second.height);
  }
  void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
    Open(mark, anchor);
  }
  void OnSequenceEnd() override { Close(); }
  void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
    Open(mark, anchor);
  }
  void OnMapEnd() override { Close(); }

 private:
  struct Extent {
    std::size_t size = 0;
    int height = 0;  // collections inside each other, this one included
  };
  struct Frame {
    YAML::anchor_t anchor;
    std::size_t countBefore;
    int height;  // the tallest child so far
  };

  [[noreturn]] void Fail(const YAML::Mark& mark, const std::string& why) const {
    throw DataError(file_, mark.line >= 0 ? mark.line + 1 : 0, "", why);
  }
  [[noreturn]] void TooDeep(const YAML::Mark& mark) const {
    Fail(mark, fmt::format("lists and maps are nested deeper than {} levels", kMaxDataDepth));
  }
  void Add(const YAML::Mark& mark, std::size_t n) {
    // The sum cannot wrap: count_ is within the limit before each call, and n is 1 or the size of
    // a node already counted within it.
    count_ += n;
    if (count_ > kMaxDataNodes)
      Fail(mark, fmt::format("the document holds more than {} values (aliases counted in full)", kMaxDataNodes));
  }
  void Child(int height) {
    if (!open_.empty()) open_.back().height = std::max(open_.back().height, height);
  }
  void Leaf(const YAML::Mark& mark, YAML::anchor_t anchor) {
    Add(mark, 1);
    if (anchor != YAML::NullAnchor) done_[anchor] = Extent{1, 0};
    Child(0);
  }
  void Open(const YAML::Mark& mark, YAML::anchor_t anchor) {
    // Taken before the collection counts itself, so that Close can include it. With 5 values
    // before an anchored [a, b], the count is 8 at its end, which gives size 3 and height 1.
    const std::size_t before = count_;
    Add(mark, 1);
    open_.push_back(Frame{anchor, before, 0});
    if (static_cast<int>(open_.size()) > kMaxDataDepth) TooDeep(mark);
  }
  void Close() {
    const Frame frame = open_.back();
    open_.pop_back();
    const int height = frame.height + 1;
    if (frame.anchor != YAML::NullAnchor) done_[frame.anchor] = Extent{count_ - frame.countBefore, height};
    Child(height);
  }

  const std::string& file_;
  std::size_t count_ = 0;
  std::vector<Frame> open_;
  std::unordered_map<YAML::anchor_t, Extent> done_;
};

}  // namespace

void CheckYamlBounds(std::string_view text, const std::string& file) {
  std::istringstream in{std::string(text)};
  BoundsCounter counter(file);
  try {
    YAML::Parser parser(in);
    // Handles one document only. Text without a document raises no events and passes.
    parser.HandleNextDocument(counter);
  } catch (const YAML::DeepRecursion& e) {
    // DeepRecursion is itself a YAML::Exception, so its handler has to stand before the general
    // one to give the nesting message.
    throw DataError(file, e.mark.line + 1, "", fmt::format("lists and maps are nested deeper than {} levels", kMaxDataDepth));
  } catch (const YAML::Exception& e) {
    throw DataError(file, e.mark.line >= 0 ? e.mark.line + 1 : 0, "", fmt::format("malformed YAML: {}", e.msg));
  }
}

namespace {
// The length of the UTF-8 sequence starting at `at`, or 0 when the bytes there are no valid one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  const std::size_t n = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 && lead < 0xe0 ? 2 : 0;
  // A sequence cut off by the end of the text counts as broken, and the loop below never reads
  // past the end.
  if (n == 0 || at + n > text.size()) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 0;
  return n;
}
}  // namespace

std::string QuoteText(std::string_view text, std::size_t maxBytes, char quote) {
  std::string out;
  if (quote) out += quote;
  std::size_t at = 0;
  // maxBytes limits the bytes taken from the text, not the length of the result. A character that
  // starts below the limit is copied whole, so a two-byte one at offset 59 ends at 61 with a limit
  // of 60.
  while (at < text.size() && at < maxBytes) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (quote && c == static_cast<unsigned char>(quote)) {
          out += '\\';
          out += quote;
        } else if (c >= 0x20 && c < 0x7f) {
          out += static_cast<char>(c);
        } else if (const std::size_t n = c >= 0x80 ? Utf8Length(text, at) : 0; n > 0) {
          out.append(text.substr(at, n));  // a whole UTF-8 character stays readable
          at += n;
          continue;
        } else {
          out += fmt::format("\\x{:02x}", c);  // control bytes and broken UTF-8
        }
    }
    ++at;
  }
  if (quote) out += quote;
  // The dots follow the closing quote, so they can't be taken for part of the text.
  if (at < text.size()) out += "...";
  return out;
}

bool IsPlainText(std::string_view text, std::size_t maxBytes) {
  return QuoteText(text, maxBytes).size() == text.size() + 2;
}

}  // namespace Engine::IO
