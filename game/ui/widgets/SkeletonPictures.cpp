/*
 * Builds a canvas skeleton from a YAML asset and dresses its attachments with pictures when the
 * object awakes. The player gets its data first, since the attachments that the pictures are hung
 * on are looked up in it afterwards. Each picture is then handled by itself, so one naming an
 * unknown attachment costs a warning and the rest still appear.
 */
#include "game/ui/widgets/SkeletonPictures.h"

#include <fmt/format.h>

#include "engine/animation/SkeletonData.h"
#include "engine/animation/SkeletonPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/scenes/SpritesManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(SkeletonPicture, "Kestro.Application.Entities.SkeletonPicture", void)
void SkeletonPicture::Reflect(Engine::TypeBuilder<SkeletonPicture>& t) {
  t.field("slot", &SkeletonPicture::slot)
      .field("attachment", &SkeletonPicture::attachment)
      .field("sprite", &SkeletonPicture::sprite)
      .field("size", &SkeletonPicture::size)
      .field("offset", &SkeletonPicture::offset)
      .field("rotation", &SkeletonPicture::rotation)
      .field("color", &SkeletonPicture::color);
}

KESTRO_TYPE(SkeletonPictures, "Kestro.Application.Entities.SkeletonPictures", Engine::Behaviour)
void SkeletonPictures::Reflect(Engine::TypeBuilder<SkeletonPictures>& t) {
  t.field("skeleton", &SkeletonPictures::skeleton).field("pictures", &SkeletonPictures::pictures);
}

void SkeletonPictures::Awake() {
  auto* player = GetComponent<Engine::Animation::SkeletonPlayer>();
  // Without a player on the same object, or with no skeleton named, the pictures are not applied
  // either.
  if (!player || skeleton.empty()) return;
  const std::string path = std::string(folder) + "/" + skeleton;
  const std::string text = Kestro::Managers::ResourcesContext::Resources().LoadText(path);
  // A broken skeleton is a shipped-asset error: it throws with the file, the line and the key.
  player->SetData(Engine::Animation::SkeletonData::FromYaml(text, path));
  for (const SkeletonPicture& p : pictures) {
    // The lookup needs both names, so the same attachment name may be used under two slots.
    Engine::Object* holder = player->Attachment(p.slot, p.attachment);
    if (!holder) {
      world().log().Warning(fmt::format("{}: the skeleton {} has no attachment {}/{}", object().name(), path, p.slot, p.attachment));
      continue;
    }
    auto* image = holder->GetComponent<Engine::UI::Image>();
    // An image the holder already has is reused, so the object does not end up with two.
    if (!image) image = &holder->AddComponent<Engine::UI::Image>();
    image->sprite = Kestro::Managers::SpritesManager::LoadSprite(p.sprite);
    image->SetColor(p.color);
    // The pictures are decoration: a click on one goes to whatever lies beneath.
    image->SetRaycastTarget(false);
    // Size and offset need a RectTransform; on any other transform they are skipped, while the
    // turn about z below still applies.
    if (auto* rect = dynamic_cast<Engine::UI::RectTransform*>(&holder->transform())) {
      rect->SetSizeDelta(p.size);
      rect->SetAnchoredPosition(p.offset);
    }
    holder->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, p.rotation));
  }
}

}  // namespace Kestro::Application::Entities
