/*
 * Turns a DataNode tree into values in memory, steered by the reflected type of the target.
 * ReadFields finds the field for each map key and passes its address to ReadValue, which switches
 * on the value kind and recurses for list elements and, through ReadFields, for records. A null
 * destination runs the checks without writing, and ReadDocument makes such a pass first, so that a
 * wrong type or an unknown key stops it before the first write. The key grows into a path such as
 * items[2].name on the way down, so errors can name the exact place.
 */
#include "engine/io/DataReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/io/DataError.h"
#include "engine/io/DataLimits.h"

namespace Engine::IO {

namespace {

// Scalars other than strings are quoted with their text, so a message reads: expected a list,
// found "12". A typed string is named only by its kind.
std::string KindName(const DataNode& n) {
  switch (n.kind) {
    case DataNode::Kind::Null: return "nothing";
    case DataNode::Kind::Scalar: return n.scalarType == DataNode::ScalarType::String ? "a string" : QuoteText(n.text);
    case DataNode::Kind::Sequence: return "a list";
    case DataNode::Kind::Map: return "a map";
  }
  return "?";
}

[[noreturn]] void Fail(const ReadScope& s, const DataNode& n, const std::string& key, std::string reason) {
  throw DataError(s.file, n.line, key, std::move(reason));
}

[[noreturn]] void Expected(const ReadScope& s, const DataNode& n, const std::string& key, std::string_view what) {
  Fail(s, n, key, fmt::format("expected {}, found {}", what, KindName(n)));
}

// Quoted text is no number, even when it holds digits: a YAML 5 passes and "5" does not.
bool NumberLike(const DataNode& n) {
  return n.IsScalar() && (n.scalarType == DataNode::ScalarType::Plain || n.scalarType == DataNode::ScalarType::Number);
}

// std::from_chars takes a leading minus but no plus, so the plus is dropped here. The view points
// into `text`, which must outlive it.
std::string_view Trimmed(const std::string& text) {
  std::string_view t(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  return t;
}

bool ParseInt(const DataNode& n, long long& out) {
  if (!NumberLike(n)) return false;
  const std::string_view t = Trimmed(n.text);
  const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
  // The whole text must be used up, so 12px and 1.0 are no integers. A number too large for long
  // long fails here too and is reported as a wrong type, not as out of range.
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool ParseDouble(const DataNode& n, double& out) {
  if (!NumberLike(n)) return false;
  const std::string_view t = Trimmed(n.text);
  if (t.empty()) return false;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
  // std::from_chars also reads inf and nan, which the last test refuses.
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out);
}

float ReadFloat(const DataNode& n, const ReadScope& s, const std::string& key) {
  double d = 0;
  if (!ParseDouble(n, d)) Expected(s, n, key, "a number");
  // 1e300 is a finite double but no float: it would become infinity.
  if (std::fabs(d) > std::numeric_limits<float>::max())
    Fail(s, n, key, fmt::format("{} is too large for a float field", QuoteText(n.text)));
  return static_cast<float>(d);
}

// Reads N float components from [a, b, ...] or {names...}; components a map leaves out keep `out`.
template <int N>
void ReadComponents(const DataNode& n, const char* const (&names)[N], int minCount, float* out,
                    const ReadScope& s, const std::string& key, std::string_view what) {
  if (n.IsSequence()) {
    const int count = static_cast<int>(n.items.size());
    if (count < minCount || count > N) Fail(s, n, key, fmt::format("expected {} with {} numbers, found {}", what, minCount == N ? fmt::format("{}", N) : fmt::format("{} to {}", minCount, N), count));
    // A bad component throws after the earlier ones are stored, so callers pass a local array and
    // copy it to the target only on success. With fewer than N numbers the rest of `out` stays as
    // it was.
    for (int i = 0; i < count; ++i) out[i] = ReadFloat(n.items[static_cast<std::size_t>(i)], s, key);
    return;
  }
  if (n.IsMap()) {
    for (const auto& e : n.entries) {
      int index = -1;
      for (int i = 0; i < N; ++i)
        if (e.key == names[i]) index = i;
      // Reports the line of the entry's key, as it is the name that is wrong and not the value.
      if (index < 0) throw DataError(s.file, e.line, key, fmt::format("unknown component {} of {}", QuoteText(e.key), what));
      out[index] = ReadFloat(e.value, s, key + "." + e.key);
    }
    return;
  }
  Expected(s, n, key, what);
}

void ReadColor(const DataNode& n, Color& c, const ReadScope& s, const std::string& key) {
  // In YAML this form needs quotes: a bare # after a space starts a comment and leaves the value
  // empty.
  if (n.IsScalar() && !n.text.empty() && n.text.front() == '#') {
    if (!Color::FromHex(n.text.c_str(), c)) Fail(s, n, key, fmt::format("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found {}", QuoteText(n.text)));
    return;
  }
  static constexpr const char* names[] = {"r", "g", "b", "a"};
  // Starts from the current colour so that a map can change one component. With an alpha of 0.5
  // before, {r: 1} keeps 0.5 while [1, 0, 0] sets it to 1.
  float v[4] = {c.r, c.g, c.b, c.a};
  if (n.IsSequence()) v[3] = 1.0f;  // [r, g, b] is opaque
  ReadComponents<4>(n, names, 3, v, s, key, "a colour");
  c = Color(v[0], v[1], v[2], v[3]);
}

void ReadQuat(const DataNode& n, glm::quat& q, const ReadScope& s, const std::string& key) {
  if (n.IsSequence()) {
    static constexpr const char* euler[] = {"x", "y", "z"};
    float d[3] = {0, 0, 0};
    ReadComponents<3>(n, euler, 3, d, s, key, "a rotation in Euler degrees");
    q = Transform::EulerToQuat({d[0], d[1], d[2]});
    return;
  }
  if (n.IsMap()) {
    static constexpr const char* names[] = {"x", "y", "z", "w"};
    // Components the map leaves out come from the current rotation, and the result is normalized
    // as a whole.
    float v[4] = {q.x, q.y, q.z, q.w};
    ReadComponents<4>(n, names, 4, v, s, key, "a rotation");
    // The glm::quat constructor takes w first, while v holds it last.
    q = glm::quat(v[3], v[0], v[1], v[2]);
    // A rotation this short has no usable direction to normalize. Starting from the identity, {w:
    // 0} alone leads here.
    if (glm::length(q) < 1e-6f) Fail(s, n, key, "a rotation must not be all zeros");
    q = glm::normalize(q);
    return;
  }
  Expected(s, n, key, "a rotation ([x, y, z] Euler degrees or {x, y, z, w})");
}

std::string EnumNames(const EnumInfo& info) {
  std::string out;
  for (const auto& item : info.items) out += (out.empty() ? "" : ", ") + item.first;
  return out;
}

}  // namespace

// `dst` must point to storage of exactly the kind that `type` describes, since the casts below
// check nothing. Each case returns or throws, so the end of the function is reached only by a kind
// without a case.
void ReadValue(const DataNode& n, const ValueType& type, void* dst, const ReadScope& s, const std::string& key) {
  switch (type.kind) {
    case ValueKind::Bool: {
      // Leaves plain YAML scalars and JSON booleans; a quoted "true" or a number is refused.
      const bool typed = n.IsScalar() && n.scalarType != DataNode::ScalarType::String && n.scalarType != DataNode::ScalarType::Number;
      // The YAML core schema's spellings; JSON only ever gives "true" and "false".
      const bool yes = n.text == "true" || n.text == "True" || n.text == "TRUE";
      const bool no = n.text == "false" || n.text == "False" || n.text == "FALSE";
      if (typed && (yes || no)) {
        if (dst) *static_cast<bool*>(dst) = yes;
        return;
      }
      Expected(s, n, key, "true or false");
    }
    case ValueKind::Int: {
      long long v = 0;
      if (!ParseInt(n, v)) Expected(s, n, key, "an integer");
      // Checked before the setter gets the value: 300 for a field limited to [0, 255] is an error
      // and is never stored.
      if (v < type.intMin || v > type.intMax)
        Fail(s, n, key, fmt::format("{} lies outside [{}, {}]", v, type.intMin, type.intMax));
      if (dst) type.intSet(dst, v);
      return;
    }
    case ValueKind::Float: {
      const float v = ReadFloat(n, s, key);
      if (dst) *static_cast<float*>(dst) = v;
      return;
    }
    case ValueKind::Double: {
      double v = 0;
      if (!ParseDouble(n, v)) Expected(s, n, key, "a number");
      if (dst) *static_cast<double*>(dst) = v;
      return;
    }
    case ValueKind::String: {
      // An empty value, as in "name:", is an empty string and not an error.
      if (n.IsNull()) {
        if (dst) static_cast<std::string*>(dst)->clear();
        return;
      }
      // Plain YAML scalars carry no type, so an unquoted 123 is taken as the text 123, while the
      // JSON number 123 is refused.
      if (!n.IsScalar() || n.scalarType == DataNode::ScalarType::Number || n.scalarType == DataNode::ScalarType::Bool)
        Expected(s, n, key, "a string");
      if (dst) *static_cast<std::string*>(dst) = n.text;
      return;
    }
    case ValueKind::Vec2:
    case ValueKind::Vec3:
    case ValueKind::Vec4: {
      static constexpr const char* names[] = {"x", "y", "z", "w"};
      const int count = type.kind == ValueKind::Vec2 ? 2 : type.kind == ValueKind::Vec3 ? 3 : 4;
      float v[4] = {0, 0, 0, 0};
      // Loads the current components so that a partial map keeps the others. In a checking pass
      // the zeros do, as the result is dropped.
      if (dst) std::copy_n(static_cast<const float*>(dst), count, v);
      const std::string what = fmt::format("a vector of {}", count);
      // A map may name only some components; unnamed ones keep their values.
      if (n.IsMap())
        for (const auto& e : n.entries) {
          // ReadComponents below is given all four names, so without this search a z for a Vec2
          // would be accepted and then lost in the copy back.
          const auto at = std::find_if(names, names + count, [&](const char* c) { return e.key == c; });
          if (at == names + count) throw DataError(s.file, e.line, key, fmt::format("unknown component {} of {}", QuoteText(e.key), what));
        }
      // ReadComponents<4> accepts up to four numbers, so this test is what stops [1, 2, 3, 4] from
      // passing as a Vec2.
      if (n.IsSequence() && n.items.size() != static_cast<std::size_t>(count))
        Fail(s, n, key, fmt::format("expected {} with {} numbers, found {}", what, count, n.items.size()));
      ReadComponents<4>(n, names, count, v, s, key, what);
      if (dst) std::copy_n(v, count, static_cast<float*>(dst));
      return;
    }
    case ValueKind::Color: {
      Color c = dst ? *static_cast<Color*>(dst) : Color();
      ReadColor(n, c, s, key);
      if (dst) *static_cast<Color*>(dst) = c;
      return;
    }
    case ValueKind::Quat: {
      glm::quat q = dst ? *static_cast<glm::quat*>(dst) : glm::quat(1, 0, 0, 0);
      ReadQuat(n, q, s, key);
      if (dst) *static_cast<glm::quat*>(dst) = q;
      return;
    }
    case ValueKind::Enum: {
      const EnumInfo& info = *type.enumInfo;
      if (!n.IsScalar() || n.scalarType == DataNode::ScalarType::Bool) Expected(s, n, key, fmt::format("a value of {}", info.name));
      // Plain text is tried as a name first and as a number second. JSON numbers skip the names,
      // and quoted digits can only match a name.
      const std::pair<std::string, int>* item = n.scalarType == DataNode::ScalarType::Number ? nullptr : info.FindName(n.text);
      long long number = 0;
      // The range test comes before the cast, which could otherwise turn 4294967297 into 1 and
      // match the wrong item. A number must still belong to a listed value.
      if (!item && ParseInt(n, number) && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
        item = info.FindValue(static_cast<int>(number));
      if (!item)
        Fail(s, n, key, fmt::format("{} is not a value of {} (one of {})", QuoteText(n.text), info.name, EnumNames(info)));
      if (dst) type.enumSet(dst, item->second);
      return;
    }
    case ValueKind::List: {
      if (n.IsNull()) {
        if (dst) type.listResize(dst, 0);
        return;
      }
      if (!n.IsSequence()) Expected(s, n, key, "a list");
      // Resized once before the loop, so no address from listAt is held across a resize.
      if (dst) type.listResize(dst, n.items.size());
      for (std::size_t i = 0; i < n.items.size(); ++i)
        ReadValue(n.items[i], *type.element, dst ? type.listAt(dst, i) : nullptr, s, fmt::format("{}[{}]", key, i));
      return;
    }
    case ValueKind::Record: {
      // An empty value is refused for a nested record, although ReadFields itself lets an empty
      // map node pass.
      if (!n.IsMap()) Expected(s, n, key, fmt::format("a map of the fields of {}", type.type->fullName));
      ReadFields(n, *type.type, dst, s, key);
      return;
    }
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef: {
      if (n.IsNull()) {
        if (dst) type.pointerSet(dst, nullptr);
        return;
      }
      // The map must hold ref and nothing else; a second key makes it no reference.
      const DataNode* path = n.IsMap() && n.entries.size() == 1 ? n.Find("ref") : nullptr;
      if (!path || !path->IsScalar()) Expected(s, n, key, "a reference {ref: path}");
      if (!s.refs) Fail(s, n, key, "references to objects and components can only be read in templates");
      // Runs in a checking pass too, so that a path leading nowhere is found before anything is
      // written.
      void* target = s.refs->Resolve(path->text, type, *path, key, dst == nullptr);
      if (dst) type.pointerSet(dst, target);
      return;
    }
    case ValueKind::AssetRef: {
      if (n.IsNull()) {
        if (dst) type.pointerSet(dst, nullptr);
        return;
      }
      if (!n.IsScalar() || n.scalarType == DataNode::ScalarType::Number || n.scalarType == DataNode::ScalarType::Bool)
        Expected(s, n, key, fmt::format("the name of a {} asset", type.type->shortName));
      const AssetResolver* resolver = s.context.FindAssetResolver(*type.type);
      if (!resolver) Fail(s, n, key, fmt::format("no assets of type {} are available here", type.type->fullName));
      void* asset = nullptr;
      try {
        // Also called when `dst` is null, so ReadDocument asks for each named asset twice. An
        // exception means the asset could not be loaded, a null result that there is none of that
        // name.
        asset = (*resolver)(n.text);
      } catch (const std::exception& e) {
        // The asset exists but is broken: its own file, line and key first, then who asked.
        throw DataError::Caused(e.what(), s.file, n.line, key);
      }
      if (!asset) Fail(s, n, key, fmt::format("no {} asset named {}", type.type->shortName, QuoteText(n.text)));
      if (dst) type.pointerSet(dst, asset);
      return;
    }
  }
  Fail(s, n, key, "unsupported value kind");
}

void ReadFields(const DataNode& map, const TypeInfo& type, void* instance, const ReadScope& s,
                const std::string& keyPrefix, std::initializer_list<std::string_view> skip) {
  if (!map.IsMap()) {
    if (map.IsNull()) return;  // "key:" with nothing below: no fields to set
    Expected(s, map, keyPrefix, fmt::format("a map of the fields of {}", type.fullName));
  }
  for (const auto& e : map.entries) {
    // Skipped keys are passed over before the field lookup, which would reject them as unknown.
    if (std::find(skip.begin(), skip.end(), e.key) != skip.end()) continue;
    const std::string key = keyPrefix.empty() ? e.key : keyPrefix + "." + e.key;
    const FieldInfo* field = type.FindField(e.key);
    if (!field) throw DataError(s.file, e.line, key, fmt::format("{} has no field {}", type.fullName, QuoteText(e.key)));
    // Without an instance no address is computed, and the null carries the checking mode down to
    // the value.
    ReadValue(e.value, *field->valueType, instance ? field->address(instance) : nullptr, s, key);
  }
}

void ReadDocument(const DataDocument& doc, const TypeInfo& type, void* instance, const ReadContext& context) {
  // No reference source is given, so a whole document can hold only empty object and component
  // references.
  const ReadScope scope{doc.file, context, nullptr};
  ReadFields(doc.root, type, nullptr, scope);   // check everything first
  ReadFields(doc.root, type, instance, scope);  // then write
}

void ReadDocument(const DataDocument& doc, Reflected& object, const ReadContext& context) {
  // The pointer is converted from Reflected* itself, the form that the field addresses of
  // reflected types expect.
  ReadDocument(doc, object.GetType(), static_cast<void*>(&object), context);
}

void ReadYaml(std::string_view text, const std::string& file, Reflected& object, const ReadContext& context) {
  ReadDocument(ParseYaml(text, file), object, context);
}

void ReadJson(std::string_view text, const std::string& file, Reflected& object, const ReadContext& context) {
  ReadDocument(ParseJson(text, file), object, context);
}

void OverwriteFromJson(std::string_view json, const std::string& file, Reflected& object, const ReadContext& context) {
  const DataDocument doc = ParseJson(json, file);
  // ReadFields treats a null root as a document without fields, so a bare JSON null would pass as
  // an empty change without this test.
  if (!doc.root.IsMap()) throw DataError(doc.file, doc.root.line, "", "expected a JSON object of fields");
  ReadDocument(doc, object, context);
}

}  // namespace Engine::IO
