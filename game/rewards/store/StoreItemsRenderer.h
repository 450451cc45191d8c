#pragma once
// The off-screen stage that draws one store item into a picture: a camera of its own looking at
// `parent`, under which stand a runner-skin preview and a pole-model preview. It sleeps between
// pictures; each drawing wakes it, places `parent`, draws one frame into the target and sleeps
// again. Drawing needs a graphics device: without one (headless runs) nothing is drawn.
#include <string>

#include "engine/render/Fwd.h"
#include "framework/scene/Node.h"
#include "game/core/StoreSettings.h"

namespace Kestro::Application::Entities {

class StoreItemsRenderer : public Kestro::Entities::Node {
  KESTRO_REFLECTED(StoreItemsRenderer)

 public:
  // Set in the template.
  Engine::Render::Camera* camera = nullptr;
  Kestro::Entities::Node* parent = nullptr;
  Kestro::Entities::Node* characterSkinPreview = nullptr;
  Kestro::Entities::Node* modelPreview = nullptr;

  // Each returns whether a picture was drawn (false without a graphics device or a mesh).
  // A skin on the preview runner's figure (its headwear and shirt colour).
  bool RenderCharacterSkinToTexture(Engine::Render::Texture& texture, const Settings::ItemRepresentation& look,
                                    const Settings::TRS& trs);
  bool RenderModelToTexture(Engine::Render::Texture& texture, const std::string& mesh, const Settings::TRS& trs);
  bool ExecuteRender(Engine::Render::Texture& texture, const Settings::TRS& trs);
  void SetParentParams(const Settings::TRS& trs);

  // Whether drawing can happen now.
  bool CanRender() const;

 private:
  static bool SetMeshOf(Kestro::Entities::Node& preview, const std::string& mesh);
};

}  // namespace Kestro::Application::Entities
