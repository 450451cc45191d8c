/*
 * Turns a reflected object into a DataNode tree, then prints that tree as YAML or JSON text.
 * WriteFields walks the fields of a type and hands each one to WriteValue, which goes back to
 * WriteFields for a nested record and to itself for list elements. Scalars travel through the tree
 * as text with a ScalarType tag; the tag later decides the quoting in YAML and the value type in
 * JSON. Both printers see only nodes, so a new value kind needs a case in WriteValue but none in
 * them.
 */
#include "engine/io/DataWriter.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"

namespace Engine::IO {

namespace {

DataNode Scalar(std::string text, DataNode::ScalarType type) {
  DataNode n;
  n.kind = DataNode::Kind::Scalar;
  n.scalarType = type;
  n.text = std::move(text);
  return n;
}

DataNode Number(double v) { return Scalar(fmt::format("{}", v), DataNode::ScalarType::Number); }
// The float overload matters: fmt prints the shortest text that reads back as the same value, so
// 0.1f gives "0.1". Widened to double first, it would print as 0.10000000149011612.
DataNode Number(float v) { return Scalar(fmt::format("{}", v), DataNode::ScalarType::Number); }

DataNode Floats(const float* v, int count) {
  DataNode n;
  n.kind = DataNode::Kind::Sequence;
  for (int i = 0; i < count; ++i) n.items.push_back(Number(v[i]));
  return n;
}

// Appends without looking for an equal key; WriteFields checks for one before it calls this.
void Put(DataNode& map, std::string key, DataNode value) {
  map.entries.push_back({std::move(key), 0, std::move(value)});
}

}  // namespace

// The casts are unchecked, so `p` must point at a value of exactly the C++ type that `type.kind`
// stands for. Throws std::invalid_argument when a set asset reference cannot be named.
DataNode WriteValue(const ValueType& type, const void* p, const WriteContext& context) {
  switch (type.kind) {
    case ValueKind::Bool: return Scalar(*static_cast<const bool*>(p) ? "true" : "false", DataNode::ScalarType::Bool);
    case ValueKind::Int: return Scalar(std::to_string(type.intGet(p)), DataNode::ScalarType::Number);
    case ValueKind::Float: return Number(*static_cast<const float*>(p));
    case ValueKind::Double: return Number(*static_cast<const double*>(p));
    case ValueKind::String: return Scalar(*static_cast<const std::string*>(p), DataNode::ScalarType::String);
    case ValueKind::Vec2: return Floats(static_cast<const float*>(p), 2);
    case ValueKind::Vec3: return Floats(static_cast<const float*>(p), 3);
    case ValueKind::Vec4: return Floats(static_cast<const float*>(p), 4);
    case ValueKind::Color: {
      const Color& c = *static_cast<const Color*>(p);
      // Copied member by member, so the output order does not depend on how Color lays out its
      // channels.
      const float v[4] = {c.r, c.g, c.b, c.a};
      return Floats(v, 4);
    }
    case ValueKind::Quat: {
      const glm::quat& q = *static_cast<const glm::quat*>(p);
      DataNode n;
      n.kind = DataNode::Kind::Map;
      Put(n, "x", Number(q.x));
      Put(n, "y", Number(q.y));
      Put(n, "z", Number(q.z));
      Put(n, "w", Number(q.w));
      return n;
    }
    case ValueKind::Enum: {
      const int v = type.enumGet(p);
      // A value that matches no enum item, such as a combination of flags, is kept as its number
      // instead of being dropped.
      if (const auto* item = type.enumInfo->FindValue(v)) return Scalar(item->first, DataNode::ScalarType::String);
      return Scalar(std::to_string(v), DataNode::ScalarType::Number);
    }
    case ValueKind::List: {
      DataNode n;
      n.kind = DataNode::Kind::Sequence;
      void* list = const_cast<void*>(p);  // listAt is shared with the reader; nothing is changed here
      for (std::size_t i = 0, count = type.listSize(p); i < count; ++i)
        n.items.push_back(WriteValue(*type.element, type.listAt(list, i), context));
      return n;
    }
    case ValueKind::Record: return WriteFields(*type.type, p, context);
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef: return DataNode{};
    case ValueKind::AssetRef: {
      const void* asset = type.pointerGet(p);
      // Tested before the namer is looked up, so an unset asset field needs no namer for its type.
      if (!asset) return DataNode{};
      const AssetNamer* namer = context.FindAssetNamer(*type.type);
      if (!namer) throw std::invalid_argument("No asset namer for type " + type.type->fullName);
      const std::string name = (*namer)(asset);
      if (name.empty()) throw std::invalid_argument("An asset of type " + type.type->fullName + " has no name");
      return Scalar(name, DataNode::ScalarType::String);
    }
  }
  return DataNode{};
}

DataNode WriteFields(const TypeInfo& type, const void* instance, const WriteContext& context) {
  DataNode n;
  n.kind = DataNode::Kind::Map;
  void* self = const_cast<void*>(instance);  // field addresses are computed, not written through
  for (const FieldInfo* f : type.AllFields()) {
    if (n.Find(f->name)) continue;  // a derived field hides a base field of that name
    Put(n, f->name, WriteValue(*f->valueType, f->address(self), context));
  }
  return n;
}

namespace {

void Emit(YAML::Emitter& out, const DataNode& n) {
  switch (n.kind) {
    case DataNode::Kind::Null: out << YAML::Null; break;
    case DataNode::Kind::Scalar:
      // Quotes keep a string such as "true" or "12" from being read back as a bool or a number;
      // the other scalars are written bare.
      if (n.scalarType == DataNode::ScalarType::String) out << YAML::DoubleQuoted << n.text;
      else out << n.text;
      break;
    case DataNode::Kind::Sequence: {
      // A list of scalars goes on one line, as in [1, 2.5, 3]; a single nested list or map in it
      // switches the whole list to block style. An empty list counts as flat and comes out as [].
      bool flat = true;
      for (const auto& i : n.items) flat = flat && i.IsScalar();
      if (flat) out << YAML::Flow;
      out << YAML::BeginSeq;
      for (const auto& i : n.items) Emit(out, i);
      out << YAML::EndSeq;
      break;
    }
    case DataNode::Kind::Map:
      out << YAML::BeginMap;
      for (const auto& e : n.entries) {
        out << YAML::Key << e.key << YAML::Value;
        Emit(out, e.value);
      }
      out << YAML::EndMap;
      break;
  }
}

nlohmann::ordered_json ToJsonValue(const DataNode& n) {
  switch (n.kind) {
    case DataNode::Kind::Null: return nullptr;
    case DataNode::Kind::Scalar:
      switch (n.scalarType) {
        case DataNode::ScalarType::Bool: return n.text == "true";
        case DataNode::ScalarType::String: return n.text;
        case DataNode::ScalarType::Number:
        case DataNode::ScalarType::Plain: {
          std::int64_t i = 0;
          const char* end = n.text.data() + n.text.size();
          // The integer parse counts only if it uses up the whole text: "3" becomes the integer 3,
          // while "2.5" stops at the point and goes on to the double parse. An integer too large
          // for 64 bits also ends up as a double, and text that is no number at all stays a
          // string.
          if (auto r = std::from_chars(n.text.data(), end, i); r.ec == std::errc() && r.ptr == end) return i;
          double d = 0;
          if (auto r = std::from_chars(n.text.data(), end, d); r.ec == std::errc() && r.ptr == end) return d;
          return n.text;
        }
      }
      return nullptr;
    case DataNode::Kind::Sequence: {
      nlohmann::ordered_json a = nlohmann::ordered_json::array();
      for (const auto& i : n.items) a.push_back(ToJsonValue(i));
      return a;
    }
    case DataNode::Kind::Map: {
      nlohmann::ordered_json o = nlohmann::ordered_json::object();  // fields in declaration order
      for (const auto& e : n.entries) o[e.key] = ToJsonValue(e.value);
      return o;
    }
  }
  return nullptr;
}

}  // namespace

std::string ToYaml(const DataNode& node) {
  YAML::Emitter out;
  Emit(out, node);
  return std::string(out.c_str()) + "\n";
}

std::string ToJson(const DataNode& node, int indent) { return ToJsonValue(node).dump(indent) + "\n"; }

std::string WriteYaml(const Reflected& object, const WriteContext& context) {
  // Converts the Reflected address itself to void*, as the field convention asks. The address of
  // the derived object could differ under multiple inheritance, and the field offsets would then
  // be wrong.
  return ToYaml(WriteFields(object.GetType(), static_cast<const void*>(&object), context));
}

std::string WriteJson(const Reflected& object, const WriteContext& context) {
  return ToJson(WriteFields(object.GetType(), static_cast<const void*>(&object), context));
}

}  // namespace Engine::IO
