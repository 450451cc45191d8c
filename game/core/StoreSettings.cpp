/*
 * Describes the store's settings to the reflection system, binding each field name to its member.
 */
#include "game/core/StoreSettings.h"

namespace Kestro::Application::Settings {

KESTRO_TYPE(TRS, "Kestro.Application.Settings.TRS", void)
void TRS::Reflect(Engine::TypeBuilder<TRS>& t) {
  t.field("position", &TRS::position).field("rotation", &TRS::rotation).field("scale", &TRS::scale);
}

KESTRO_TYPE(ItemRepresentation, "Kestro.Application.Settings.ItemRepresentation", void)
void ItemRepresentation::Reflect(Engine::TypeBuilder<ItemRepresentation>& t) {
  // The quoted names are plain text, independent of the C++ identifiers, so renaming a member does
  // not change the name it is registered under.
  t.field("mesh", &ItemRepresentation::mesh)
      .field("bodyColor", &ItemRepresentation::bodyColor)
      .field("outlineSprite", &ItemRepresentation::outlineSprite)
      .field("fillSprite", &ItemRepresentation::fillSprite);
}

// Unlike the two records above, which name void as their base, Store names BaseSettings, matching
// its C++ base class.
KESTRO_TYPE(Store, "Kestro.Application.Settings.Store", Kestro::Settings::BaseSettings)
void Store::Reflect(Engine::TypeBuilder<Store>& t) {
  t.field("stickRendererParams", &Store::stickRendererParams)
      .field("skinRendererParams", &Store::skinRendererParams)
      .field("itemRepresentations", &Store::itemRepresentations);
}

}  // namespace Kestro::Application::Settings
