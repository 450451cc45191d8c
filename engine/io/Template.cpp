/*
 * Turns a parsed document that describes an object tree into a flat list of descriptions, checks
 * it, and builds live objects from it as often as asked. Reading runs ParseObject down the tree
 * and then CheckFields, which reads component fields without a target, so errors surface before
 * anything is built. Instantiate walks the same list twice, first to create objects, transforms
 * and components, then to fill component fields. Indices into that list tie the steps together: a
 * reference resolves to an object and component index, which TemplateRefs turns into a pointer
 * within the tree being built.
 */
#include "engine/io/Template.h"

#include <charconv>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/DataError.h"
#include "engine/io/DataLimits.h"
#include "engine/io/DataReader.h"
#include "engine/io/LayerTable.h"

namespace Engine::IO {

namespace {

// One entry of a components list whose type has passed the checks in ParseComponents. The fields
// pointer leads into Impl::doc, so that document must stay alive and unchanged.
struct ComponentDesc {
  const TypeInfo* type = nullptr;
  const DataNode* fields = nullptr;  // map of field values; null when none are written
  std::string key;                   // "mesh/Coin" as messages name it
};

// One object of the tree, reduced to what Instantiate needs. The node pointers lead into
// Impl::doc; position, rotation and scale stay null when not written, and Instantiate then leaves
// that part of the transform alone.
struct ObjectDesc {
  std::string name;
  std::string path;    // "." for the root, "mesh/body" below it
  std::string prefix;  // "" for the root, "mesh/body/" below it: the start of its keys
  // Index into Impl::objects, smaller than the object's own; -1 marks the root.
  int parent = -1;
  int layer = 0;
  bool active = true;
  // Null for a plain transform; otherwise its create() supplies the transform handed to
  // CreateObject.
  const TransformFactory* factory = nullptr;
  const DataNode* transformBlock = nullptr;
  std::string transformKey;
  const DataNode* position = nullptr;
  const DataNode* rotation = nullptr;
  const DataNode* scale = nullptr;
  std::vector<ComponentDesc> components;
};

// Where a reference leads: an object, its transform (component -1) or one of its components.
struct RefTarget {
  int object = -1;
  int component = -1;
};

}  // namespace

// Held through Template's unique_ptr, so moving a Template leaves the document, and the node
// pointers into it, where they are.
struct Template::Impl {
  DataDocument doc;
  ReadContext context;
  std::vector<ObjectDesc> objects;  // depth first, parents before children
  // Object path to index in objects, with "." for the root; ResolveRef looks objects up here.
  std::unordered_map<std::string, int> byPath;

  ReadScope Scope(RefSource* refs) const { return ReadScope{doc.file, context, refs}; }

  [[noreturn]] void Fail(int line, const std::string& key, std::string reason) const {
    throw DataError(doc.file, line, key, std::move(reason));
  }

  void ParseObject(const DataNode& node, int parent, const std::string& defaultName);
  void ParseTransform(ObjectDesc& o, const DataNode& block, const std::string& key);
  void ParseComponents(ObjectDesc& o, const DataNode& list, const std::string& key);
  RefTarget ResolveRef(std::string_view path, const ValueType& type, const DataNode& node, const std::string& key) const;
  void CheckFields() const;
};

// Answers references for one pass over the fields. The two vectors run parallel to Impl::objects
// and to each object's component list, so a RefTarget indexes them directly. With null vectors it
// checks references without yielding pointers.
class TemplateRefs : public RefSource {
 public:
  TemplateRefs(const Template::Impl& t, const std::vector<Object*>* objects, const std::vector<std::vector<Component*>>* components)
      : t_(t), objects_(objects), components_(components) {}

  void* Resolve(std::string_view path, const ValueType& type, const DataNode& node, const std::string& key,
                bool checkOnly) override;

 private:
  const Template::Impl& t_;
  const std::vector<Object*>* objects_;
  const std::vector<std::vector<Component*>>* components_;
};

// Appends the description of this node, then recurses into its children, which gives the
// parents-first order Instantiate relies on. The defaultName is used when the node has no name of
// its own.
void Template::Impl::ParseObject(const DataNode& node, int parent, const std::string& defaultName) {
  const int index = static_cast<int>(objects.size());
  // The list may reallocate whenever an object is added, so the object is fetched again by index
  // instead of holding one reference across the recursion.
  objects.emplace_back();
  {
    ObjectDesc& o = objects.back();
    o.parent = parent;
    o.name = defaultName;
  }
  const std::string parentPrefix = parent < 0 ? "" : objects[static_cast<std::size_t>(parent)].prefix;
  if (!node.IsMap())
    Fail(node.line, parent < 0 ? "" : parentPrefix + "children", "expected an object (a map with name, components, children)");

  // The name is read ahead of the other keys, wherever it stands in the map, because the path, the
  // prefix and the keys in error messages are built from it.
  if (const DataNode* name = node.Find("name")) {
    if (!name->IsScalar() || name->text.empty()) Fail(node.KeyLine("name"), parentPrefix + "name", "expected an object name");
    objects[static_cast<std::size_t>(index)].name = name->text;
  }
  {
    ObjectDesc& o = objects[static_cast<std::size_t>(index)];
    // For an object "rim" under "coin/body", parentPrefix is "coin/body/", the path becomes
    // "coin/body/rim" and the prefix "coin/body/rim/". A child of the root gets an empty
    // parentPrefix, so its path is just its name.
    o.path = parent < 0 ? "." : (parentPrefix + o.name);
    o.prefix = parent < 0 ? "" : o.path + "/";
    byPath.emplace(o.path, index);  // the first of same-named siblings answers, as Transform::Find does
  }

  // Children are only remembered in the loop and parsed after it, so this object's description is
  // complete first and no reference to it is in use when the list grows.
  const DataNode* children = nullptr;
  for (const auto& e : node.entries) {
    ObjectDesc& o = objects[static_cast<std::size_t>(index)];
    const std::string key = o.prefix + e.key;
    if (e.key == "name") continue;
    if (e.key == "layer") {
      if (!e.value.IsScalar() || e.value.text.empty()) Fail(e.line, key, "expected a layer name or number");
      int number = -1;
      const char* end = e.value.text.data() + e.value.text.size();
      const auto parsed = std::from_chars(e.value.text.data(), end, number);
      // The whole text must be digits: "3d" parses as 3 but stops before the end, so it is looked
      // up as a name. A scalar typed as a string is also taken as a name, even if it holds only
      // digits.
      const bool isNumber = e.value.scalarType != DataNode::ScalarType::String && parsed.ec == std::errc() && parsed.ptr == end;
      if (!isNumber) {
        if (!context.layers) Fail(e.line, key, fmt::format("layer {} given by name, but no layer table was loaded", QuoteText(e.value.text)));
        number = context.layers->Find(e.value.text);
        if (number < 0) Fail(e.line, key, fmt::format("unknown layer {}", QuoteText(e.value.text)));
      }
      // Applies to table results as well as to written numbers, so a number such as -1 or 32 is
      // refused here.
      if (number < 0 || number > 31) Fail(e.line, key, "a layer must lie between 0 and 31");
      o.layer = number;
    } else if (e.key == "active") {
      ReadValue(e.value, ValueTypeOf<bool>(), &o.active, Scope(nullptr), key);
    } else if (e.key == "transform" || context.FindTransformFactory(e.key)) {
      // "transform" and the registered factory names all fill the same slot, so an object may use
      // just one of them, once.
      if (o.transformBlock) Fail(e.line, key, fmt::format("a second transform block (the first is \"{}\")", o.transformKey));
      o.factory = e.key == "transform" ? nullptr : context.FindTransformFactory(e.key);
      o.transformBlock = &e.value;
      o.transformKey = key;
      ParseTransform(o, e.value, key);
    } else if (e.key == "components") {
      ParseComponents(o, e.value, key);
    } else if (e.key == "children") {
      if (!e.value.IsSequence() && !e.value.IsNull()) Fail(e.line, key, "expected a list of objects");
      children = &e.value;
    } else {
      Fail(e.line, key, "unknown key of an object (expected name, layer, active, transform, components or children)");
    }
  }
  if (children)
    for (const auto& child : children->items) ParseObject(child, index, "GameObject");
}

// Checks each value by reading it without a target and keeps only the node; Instantiate reads it
// again into the new transform. A null block is accepted and leaves the placement unset.
void Template::Impl::ParseTransform(ObjectDesc& o, const DataNode& block, const std::string& key) {
  if (block.IsNull()) return;
  if (!block.IsMap()) Fail(block.line, key, "expected a map of position, rotation and scale");
  const ReadScope scope = Scope(nullptr);
  for (const auto& e : block.entries) {
    const std::string k = key + "." + e.key;
    if (e.key == "position") {
      ReadValue(e.value, ValueTypeOf<glm::vec3>(), nullptr, scope, k);
      o.position = &e.value;
    } else if (e.key == "rotation") {
      ReadValue(e.value, ValueTypeOf<glm::quat>(), nullptr, scope, k);
      o.rotation = &e.value;
    } else if (e.key == "scale") {
      ReadValue(e.value, ValueTypeOf<glm::vec3>(), nullptr, scope, k);
      o.scale = &e.value;
    } else {
      // Placement goes through the setters above; other keys belong to a derived transform.
      const FieldInfo* field = o.factory ? o.factory->type->FindField(e.key) : nullptr;
      // Fields owned by Transform itself are refused even though a derived type inherits them, so
      // a block cannot set them past the setters.
      if (!field || field->owner == &TypeOf<Transform>())
        Fail(e.line, k, o.factory ? fmt::format("{} has no field {}", o.factory->type->fullName, e.key)
                                  : "unknown key of a transform (expected position, rotation or scale)");
      ReadValue(e.value, *field->valueType, nullptr, scope, k);
    }
  }
}

// Accepts a bare type name or a map with a single entry, from type name to fields. Only the type
// and the outer shape are checked here; field values wait for CheckFields, since they may refer to
// objects not parsed yet.
void Template::Impl::ParseComponents(ObjectDesc& o, const DataNode& list, const std::string& key) {
  if (list.IsNull()) return;
  if (!list.IsSequence()) Fail(list.line, key, "expected a list of components");
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const DataNode& item = list.items[i];
    const std::string itemKey = fmt::format("{}[{}]", key, i);
    std::string typeName;
    const DataNode* fields = nullptr;  // a component written by type name alone
    int line = item.line;
    if (item.IsScalar()) {
      typeName = item.text;
    } else if (item.IsMap() && item.entries.size() == 1) {
      typeName = item.entries[0].key;
      fields = &item.entries[0].value;
      line = item.entries[0].line;
    } else {
      Fail(item.line, itemKey, "expected a component: its type name, followed by its fields");
    }
    const TypeInfo* type = context.Registry().FindAny(typeName);
    if (!type) Fail(line, itemKey, IsPlainText(typeName) ? context.Registry().DescribeMissing(typeName) : "unknown type " + QuoteText(typeName));
    if (!type->component) Fail(line, itemKey, fmt::format("type \"{}\" is not a component", type->fullName));
    // CreateObject already gives each object its transform, so a second one must not arrive
    // through AddComponent.
    if (type->IsA(TypeOf<Transform>())) Fail(line, itemKey, "the transform is written as the object's transform block");
    if (!type->create) Fail(line, itemKey, fmt::format("type \"{}\" is abstract", type->fullName));
    if (fields && !fields->IsNull() && !fields->IsMap()) Fail(fields->line, itemKey, fmt::format("expected the fields of {}", type->fullName));
    o.components.push_back({type, fields, o.prefix + type->shortName});
  }
}

// Resolves a path in two steps: first as an object path, then, for component references, with its
// last segment read as a type name. An object therefore wins over a component when both readings
// fit. Every failure throws, so a returned target has a valid object index.
RefTarget Template::Impl::ResolveRef(std::string_view pathText, const ValueType& type, const DataNode& node,
                                     const std::string& key) const {
  const std::string path(pathText);
  const auto findObject = [&](const std::string& p) {
    const auto it = byPath.find(p);
    return it == byPath.end() ? -1 : it->second;
  };
  // Gives the index of the first match in list order, -1 for the transform, or -2 when there is
  // none. Since -1 is a success, callers must test for -2 and not for any negative value.
  const auto findComponent = [&](int object, const TypeInfo& wanted) -> int {
    if (TypeOf<Transform>().IsA(wanted)) return -1;  // the transform answers for Transform and Component
    const auto& comps = objects[static_cast<std::size_t>(object)].components;
    for (std::size_t i = 0; i < comps.size(); ++i)
      if (comps[i].type->IsA(wanted)) return static_cast<int>(i);
    return -2;
  };

  if (type.kind == ValueKind::ObjectRef) {
    const int object = findObject(path);
    if (object < 0) Fail(node.line, key, fmt::format("dangling reference {}: no such object in this template", QuoteText(path)));
    return {object, -1};
  }

  const TypeInfo& wanted = *type.type;
  // A path to an object is enough for a component reference: the wanted type picks the component.
  if (const int object = findObject(path); object >= 0) {
    const int component = findComponent(object, wanted);
    if (component == -2)
      Fail(node.line, key, fmt::format("dangling reference {}: that object has no {}", QuoteText(path), wanted.shortName));
    return {object, component};
  }
  // "mesh/MeshRenderer" splits into object "mesh" and type "MeshRenderer"; "Coin" has no slash, so
  // it means a Coin on the root.
  const auto slash = path.rfind('/');
  const std::string objectPath = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string typeName = slash == std::string::npos ? path : path.substr(slash + 1);
  const int object = findObject(objectPath);
  const TypeInfo* named = context.Registry().FindAny(typeName);
  if (object < 0 || !named)
    Fail(node.line, key, fmt::format("dangling reference {}: no such object or component in this template", QuoteText(path)));
  // The named type may be more specific than the field's type but must fit it. The search then
  // uses the named type, so another component that merely fits the field is not picked.
  if (!named->IsA(wanted)) Fail(node.line, key, fmt::format("reference {}: {} is not a {}", QuoteText(path), named->fullName, wanted.fullName));
  const int component = findComponent(object, *named);
  if (component == -2)
    Fail(node.line, key, fmt::format("dangling reference {}: object {} has no {}", QuoteText(path), QuoteText(objectPath), named->shortName));
  return {object, component};
}

// Resolves first and looks at the mode afterwards, so a bad reference throws in a check-only pass
// too. There, a null result means the reference was accepted.
void* TemplateRefs::Resolve(std::string_view path, const ValueType& type, const DataNode& node, const std::string& key,
                        bool checkOnly) {
  const RefTarget target = t_.ResolveRef(path, type, node, key);
  if (checkOnly || !objects_) return nullptr;
  Object* object = (*objects_)[static_cast<std::size_t>(target.object)];
  if (type.kind == ValueKind::ObjectRef) return object;
  Component* c = target.component < 0
                     ? static_cast<Component*>(&object->transform())
                     : (*components_)[static_cast<std::size_t>(target.object)][static_cast<std::size_t>(target.component)];
  // Converted to Reflected* before it becomes void*, because a void* keeps only the address and no
  // base-class adjustment can follow. Instantiate passes its field targets in the same form.
  return static_cast<Reflected*>(c);
}

// Reads all component fields with null targets, so wrong values and dangling references are
// reported at load time. It needs the complete objects and byPath.
void Template::Impl::CheckFields() const {
  TemplateRefs refs(*this, nullptr, nullptr);
  const ReadScope scope = Scope(&refs);
  for (const auto& o : objects)
    for (const auto& c : o.components)
      if (c.fields) ReadFields(*c.fields, *c.type, nullptr, scope, c.key);
}

Template::Template(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Template::Template(Template&&) noexcept = default;
Template& Template::operator=(Template&&) noexcept = default;
Template::~Template() = default;

// Moves the document into the Impl before parsing, because the descriptions point into it. Any
// error throws, so no half-checked Template is returned.
Template Template::Read(DataDocument doc, const ReadContext& context) {
  auto impl = std::make_unique<Impl>();
  impl->doc = std::move(doc);
  impl->context = context;
  // The root's default name is the file name without its last extension: "camera.main.yaml" gives
  // "camera.main". "GameObject" stands in when the document has no file name.
  const std::string stem = std::filesystem::path(impl->doc.file).stem().string();
  impl->ParseObject(impl->doc.root, -1, stem.empty() ? "GameObject" : stem);
  impl->CheckFields();  // after the whole tree is known, so references can point anywhere in it
  return Template(std::move(impl));
}

Template Template::Load(const Resources& resources, std::string_view path, const ReadContext& context) {
  return Read(resources.LoadData(path), context);
}

const std::string& Template::file() const { return impl_->doc.file; }
const std::string& Template::name() const { return impl_->objects.front().name; }
std::size_t Template::objectCount() const { return impl_->objects.size(); }

// Returns the component's actual type, which may derive from base. Transforms are not found here,
// since ParseComponents keeps them out of the list.
const TypeInfo* Template::RootComponent(const TypeInfo& base) const {
  for (const auto& c : impl_->objects.front().components)
    if (c.type->IsA(base)) return c.type;
  return nullptr;
}

// Creates everything in a first pass and fills component fields in a second, both inside one
// construction scope. If anything throws, the tree built so far is destroyed and the error passed
// on.
Object& Template::Instantiate(World& world, Transform* parent) const {
  const Impl& t = *impl_;
  std::vector<Object*> objects;
  std::vector<std::vector<Component*>> components;
  objects.reserve(t.objects.size());
  // Sized up front because the first pass appends to components[i] by object index.
  components.resize(t.objects.size());
  const ReadScope plain = t.Scope(nullptr);

  world.BeginConstruction();
  try {
    for (std::size_t i = 0; i < t.objects.size(); ++i) {
      const ObjectDesc& d = t.objects[i];
      // Parents precede children in the list, so the parent has already been created; the root
      // goes under the caller's transform, which may be null.
      Transform* under = d.parent < 0 ? parent : &objects[static_cast<std::size_t>(d.parent)]->transform();
      Object& o = d.factory ? world.CreateObject(d.factory->create(), d.name, under) : world.CreateObject(d.name, under);
      objects.push_back(&o);
      o.SetLayer(d.layer);
      Transform& tr = o.transform();
      // Only a derived transform has further fields to read. The three placement keys are named
      // separately because the setters below apply them.
      if (d.factory && d.transformBlock)
        ReadFields(*d.transformBlock, *d.factory->type, static_cast<void*>(static_cast<Reflected*>(&tr)), plain,
                   d.transformKey, {"position", "rotation", "scale"});
      glm::vec3 v(0.0f);
      if (d.position) {
        ReadValue(*d.position, ValueTypeOf<glm::vec3>(), &v, plain, d.transformKey);
        tr.SetLocalPosition(v);
      }
      if (d.rotation) {
        glm::quat q(1, 0, 0, 0);
        ReadValue(*d.rotation, ValueTypeOf<glm::quat>(), &q, plain, d.transformKey);
        tr.SetLocalRotation(q);
      }
      if (d.scale) {
        // The variable may still hold the position, so it is reset to a neutral scale before
        // reading.
        v = glm::vec3(1.0f);
        ReadValue(*d.scale, ValueTypeOf<glm::vec3>(), &v, plain, d.transformKey);
        tr.SetLocalScale(v);
      }
      if (!d.active) o.SetActive(false);
      // Keeps components[i][j] in step with the description's components[j], which the second pass
      // and ResolveRef's indices depend on.
      for (const auto& c : d.components) components[i].push_back(&o.AddComponent(*c.type));
    }
    // Fields last, once every object and component exists for references to land on.
    TemplateRefs refs(t, &objects, &components);
    const ReadScope scope = t.Scope(&refs);
    for (std::size_t i = 0; i < t.objects.size(); ++i)
      for (std::size_t j = 0; j < t.objects[i].components.size(); ++j) {
        const ComponentDesc& c = t.objects[i].components[j];
        if (c.fields) ReadFields(*c.fields, *c.type, static_cast<void*>(static_cast<Reflected*>(components[i][j])), scope, c.key);
      }
  } catch (...) {
    // The partial tree goes before the scope closes, since closing it runs Awake and these
    // components may lack their fields. The list is empty if creating the root itself failed.
    if (!objects.empty()) world.DestroyImmediate(*objects.front());
    world.EndConstruction();
    throw;
  }
  try {
    world.EndConstruction();  // Awake runs here, and may refuse what it was given
  } catch (...) {
    // EndConstruction has already been called, so only the tree is left to remove. The root
    // exists, as ParseObject adds at least one description.
    world.DestroyImmediate(*objects.front());
    throw;
  }
  return *objects.front();
}

}  // namespace Engine::IO
