#pragma once
// A template is a YAML description of one object tree under `assets/Templates/`:
//
//   name: coin
//   layer: Interactable            # by name from the layer table, or a number
//   active: true
//   transform: {position: [0, 1, 0], rotation: [0, 90, 0], scale: [1, 1, 1]}   # Euler degrees
//   components:
//     - Kestro.Application.Generation.Coin:    # full or short type name
//         value: 5
//         body: {ref: mesh/MeshRenderer}       # a component of this template
//         owner: {ref: .}                      # the root object
//     - MeshRenderer: {mesh: Coin}             # an asset by name
//   children:
//     - name: mesh
//       ...
//
// A derived transform block (e.g. a layout rectangle) replaces `transform:` under the name its
// TransformFactory was registered with. A template is read and checked once (unknown types and
// fields, wrong values, dangling references and missing assets fail with file, line and key) and
// every Instantiate builds the tree anew inside a construction scope, so Awake sees the fields.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Fwd.h"
#include "engine/io/DataNode.h"
#include "engine/io/ReadContext.h"
#include "engine/io/Resources.h"

namespace Engine::IO {

class Template {
 public:
  // The context (its resolvers and layer table) is kept for instantiation and must outlive the template.
  static Template Read(DataDocument doc, const ReadContext& context = {});
  static Template Load(const Resources& resources, std::string_view path, const ReadContext& context = {});

  Template(Template&&) noexcept;
  Template& operator=(Template&&) noexcept;
  ~Template();

  const std::string& file() const;
  const std::string& name() const;  // the root object's name
  std::size_t objectCount() const;

  // The type of the first component on the root object that is `base` or derives from it; nullptr if none.
  const TypeInfo* RootComponent(const TypeInfo& base) const;

  // Builds a fresh tree; under `parent` the root's transform values are local to it.
  Object& Instantiate(World& world, Transform* parent = nullptr) const;

 private:
  friend class TemplateRefs;
  struct Impl;
  explicit Template(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace Engine::IO
