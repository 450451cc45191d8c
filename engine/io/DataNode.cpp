#include "engine/io/DataNode.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/io/DataError.h"
#include "engine/io/DataLimits.h"

namespace Engine::IO {

const DataNode* DataNode::Find(std::string_view key) const {
  for (const auto& e : entries)
    if (e.key == key) return &e.value;
  return nullptr;
}

int DataNode::KeyLine(std::string_view key) const {
  for (const auto& e : entries)
    if (e.key == key) return e.line;
  return line;
}

// ---- YAML -----------------------------------------------------------------------------------

namespace {

DataNode FromYaml(const YAML::Node& node, const std::string& file) {
  DataNode out;
  out.line = node.Mark().line + 1;
  switch (node.Type()) {
    case YAML::NodeType::Undefined:
    case YAML::NodeType::Null:
      out.kind = DataNode::Kind::Null;
      break;
    case YAML::NodeType::Scalar:
      out.kind = DataNode::Kind::Scalar;
      out.text = node.Scalar();
      // yaml-cpp tags quoted scalars "!" and plain ones "?".
      out.scalarType = node.Tag() == "!" ? DataNode::ScalarType::String : DataNode::ScalarType::Plain;
      break;
    case YAML::NodeType::Sequence:
      out.kind = DataNode::Kind::Sequence;
      out.items.reserve(node.size());
      for (const auto& item : node) {
        out.items.push_back(FromYaml(item, file));
        if (out.items.back().line <= 0) out.items.back().line = out.line;  // an empty item has no mark
      }
      break;
    case YAML::NodeType::Map:
      out.kind = DataNode::Kind::Map;
      for (const auto& pair : node) {
        const int keyLine = pair.first.Mark().line + 1;
        if (!pair.first.IsScalar()) throw DataError(file, keyLine, "", "a key must be a plain name");
        DataMapEntry entry;
        entry.key = pair.first.Scalar();
        entry.line = keyLine;
        if (out.Find(entry.key)) throw DataError(file, keyLine, entry.key, "duplicate key");
        entry.value = FromYaml(pair.second, file);
        // An empty value ("key:") has no mark of its own; it belongs to its key's line.
        if (entry.value.line <= 0) entry.value.line = keyLine;
        out.entries.push_back(std::move(entry));
      }
      break;
  }
  return out;
}

}  // namespace

DataDocument ParseYaml(std::string_view text, std::string file) {
  DataDocument doc;
  doc.file = std::move(file);
  CheckYamlBounds(text, doc.file);  // before the tree: its walk below is bounded by these limits
  YAML::Node root;
  try {
    root = YAML::Load(std::string(text));
  } catch (const YAML::Exception& e) {
    throw DataError(doc.file, e.mark.line + 1, "", fmt::format("malformed YAML: {}", e.msg));
  }
  doc.root = FromYaml(root, doc.file);
  if (doc.root.line <= 0) doc.root.line = 1;
  return doc;
}

// ---- JSON -----------------------------------------------------------------------------------

namespace {

// Walks the text one character at a time and publishes how far the parser has read, so SAX
// events can be given the line of the token just read.
struct CountingIterator {
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at = nullptr;
  const char** progress = nullptr;

  reference operator*() const { return *at; }
  CountingIterator& operator++() {
    ++at;
    *progress = at;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator old = *this;
    ++*this;
    return old;
  }
  bool operator==(const CountingIterator& o) const { return at == o.at; }
  bool operator!=(const CountingIterator& o) const { return at != o.at; }
};

class JsonBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonBuilder(std::string_view text, const char** progress, const std::string& file)
      : begin_(text.data()), progress_(progress), file_(file), scanned_(text.data()) {}

  DataNode root;

  bool null() override { return Add(DataNode::Kind::Null, DataNode::ScalarType::Plain, {}); }
  bool boolean(bool v) override { return Add(DataNode::Kind::Scalar, DataNode::ScalarType::Bool, v ? "true" : "false"); }
  bool number_integer(number_integer_t v) override { return AddNumber(std::to_string(v)); }
  bool number_unsigned(number_unsigned_t v) override { return AddNumber(std::to_string(v)); }
  bool number_float(number_float_t, const string_t& s) override { return AddNumber(s); }
  bool string(string_t& v) override { return Add(DataNode::Kind::Scalar, DataNode::ScalarType::String, v); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(DataNode::Kind::Map); }
  bool start_array(std::size_t) override { return Open(DataNode::Kind::Sequence); }
  bool end_object() override { stack_.pop_back(); return true; }
  bool end_array() override { stack_.pop_back(); return true; }
  bool key(string_t& k) override {
    DataNode& map = *stack_.back();
    const int line = Line();
    if (map.Find(k)) throw DataError(file_, line, k, "duplicate key");
    DataMapEntry entry;
    entry.key = k;
    entry.line = line;
    map.entries.push_back(std::move(entry));
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    std::string what = ex.what();
    // Keep the parser's reason, not its own "at line, column" prefix: we give the line ourselves.
    if (auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos) what = what.substr(colon + 2);
    // The parser quotes what it last read, which can be a whole megabyte of one word.
    if (what.size() > 160) what = what.substr(0, 160) + "...";
    throw DataError(file_, LineAt(begin_ + (position > 0 ? position - 1 : 0)), "", "malformed JSON: " + what);
  }

 private:
  // The lexer has read the token and at most one character more (the lookahead ending a number);
  // the token's line is the line of the character before the last one read.
  int Line() {
    const char* end = *progress_;
    return LineAt(end > begin_ ? end - 1 : begin_);
  }
  int LineAt(const char* end) {
    if (end < scanned_) {
      scanned_ = begin_;
      line_ = 1;
    }
    for (; scanned_ < end; ++scanned_)
      if (*scanned_ == '\n') ++line_;
    return line_;
  }
  DataNode* Place(DataNode node) {
    // The same bound as for YAML: a document of a million names from the network must be refused,
    // not built.
    if (++values_ > kMaxDataNodes)
      throw DataError(file_, Line(), "", fmt::format("the document holds more than {} values", kMaxDataNodes));
    if (stack_.empty()) {
      root = std::move(node);
      return &root;
    }
    DataNode& parent = *stack_.back();
    if (parent.kind == DataNode::Kind::Sequence) {
      parent.items.push_back(std::move(node));
      return &parent.items.back();
    }
    parent.entries.back().value = std::move(node);
    return &parent.entries.back().value;
  }
  bool Add(DataNode::Kind kind, DataNode::ScalarType type, std::string text) {
    DataNode node;
    node.kind = kind;
    node.scalarType = type;
    node.text = std::move(text);
    node.line = Line();
    Place(std::move(node));
    return true;
  }
  bool AddNumber(std::string text) { return Add(DataNode::Kind::Scalar, DataNode::ScalarType::Number, std::move(text)); }
  bool Open(DataNode::Kind kind) {
    // Checked while parsing, so the tree (whose copies and destruction recurse) stays shallow.
    if (stack_.size() >= static_cast<std::size_t>(kMaxDataDepth))
      throw DataError(file_, Line(), "", fmt::format("lists and maps are nested deeper than {} levels", kMaxDataDepth));
    DataNode node;
    node.kind = kind;
    node.line = Line();
    stack_.push_back(Place(std::move(node)));
    return true;
  }

  const char* begin_;
  const char** progress_;
  const std::string& file_;
  const char* scanned_;
  int line_ = 1;
  std::size_t values_ = 0;
  std::vector<DataNode*> stack_;
};

}  // namespace

DataDocument ParseJson(std::string_view text, std::string file) {
  DataDocument doc;
  doc.file = std::move(file);
  const char* progress = text.data();
  CountingIterator first{text.data(), &progress};
  CountingIterator last{text.data() + text.size(), &progress};
  JsonBuilder builder(text, &progress, doc.file);
  nlohmann::json::sax_parse(first, last, &builder);
  doc.root = std::move(builder.root);
  return doc;
}

}  // namespace Engine::IO
