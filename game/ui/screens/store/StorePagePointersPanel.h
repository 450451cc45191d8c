#pragma once
// The row of page dots under the store's pages, centred, pointersIndent units apart. The first dot
// is placed in the screen's template; the others are made from the dot's own template.
#include <vector>

#include "framework/scene/Node.h"
#include "game/ui/screens/store/StorePagePointer.h"

namespace Kestro::Application::Entities {

class StorePagePointersPanel : public Kestro::Entities::Node {
  KESTRO_REFLECTED(StorePagePointersPanel)

 public:
  static constexpr float pointersIndent = 80.0f;
  static constexpr const char* pointerTemplatePath = "UI/Store/store.pointer";

  StorePagePointer* pointer = nullptr;  // set in the template
  std::vector<StorePagePointer*> pointers;

  // The scene's dot first, then pageCount - 1 new ones as children; sorted; the first active.
  void Initialize(int pageCount);
  void SortPointers();
  void PageSwitched(int currentPage);
};

}  // namespace Kestro::Application::Entities
