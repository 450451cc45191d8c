/*
 * Builds and lays out the page dots and passes page changes on to them. Initialize must run before
 * PageSwitched has any effect, because the list starts empty.
 */
#include "game/ui/screens/store/StorePagePointersPanel.h"

#include "framework/resources/pools/TemplatesManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(StorePagePointersPanel, "Kestro.Application.Entities.StorePagePointersPanel", Kestro::Entities::Node)

void StorePagePointersPanel::Reflect(Engine::TypeBuilder<StorePagePointersPanel>& t) {
  t.field("pointer", &StorePagePointersPanel::pointer);
}

void StorePagePointersPanel::Initialize(int pageCount) {
  pointers.clear();
  // Without the template's dot the list stays empty, and page switches then do nothing.
  if (!pointer) return;
  pointers.push_back(pointer);
  for (int i = 1; i < pageCount; ++i) {
    auto& copy = Kestro::Managers::TemplatesManager::Instantiate<StorePagePointer>(pointerTemplatePath);
    copy.SetParent(this, false);
    pointers.push_back(&copy);
  }
  SortPointers();
  // Sets the first look without animation.
  for (std::size_t i = 0; i < pointers.size(); ++i) pointers[i]->SetActivation(i == 0);
}

void StorePagePointersPanel::SortPointers() {
  const auto count = static_cast<float>(pointers.size());
  // Spreads the dots evenly around x = 0: two sit at -40 and 40, three at -80, 0 and 80.
  for (std::size_t i = 0; i < pointers.size(); ++i)
    pointers[i]->SetPosition((count - 1.0f) * -(pointersIndent * 0.5f) + pointersIndent * static_cast<float>(i), 0.0f);
}

// Every dot is told its state each time; those already in it do not animate.
void StorePagePointersPanel::PageSwitched(int currentPage) {
  for (std::size_t i = 0; i < pointers.size(); ++i) {
    if (static_cast<int>(i) == currentPage) pointers[i]->ActivatePointer(true);
    else pointers[i]->DeactivatePointer(true);
  }
}

}  // namespace Kestro::Application::Entities
