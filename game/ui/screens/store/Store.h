#pragma once
// The store: two pages of item tiles ("STICKS" for poles, "SKINS" for runner skins) that the player
// swipes or steps between with the arrows, page dots, the unlock panels of the page on show, and
// the random pole unlock for coins. Shown on StoreState; the return button, or a tap on the chosen
// item, hides it and goes back to the state before.
//
// Swipe rule: a drag that leaves the pages more than 60 units off the current page turns one page
// in the drag's direction (clamped to the two pages); anything shorter snaps back.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/scene/ui/Button.h"
#include "framework/scene/ui/Text.h"
#include "game/rewards/store/ItemCell.h"
#include "game/ui/screens/Screen.h"

namespace Kestro::Entities {
class StoreScroll;
}

namespace Kestro::Application::Entities {
class StorePage;
class StorePagePointersPanel;
class StoreUnlockTypePanel;
class StoreElement;
}  // namespace Kestro::Application::Entities

namespace Kestro::Application::Screens {

class Store : public Screen {
  KESTRO_REFLECTED(Store)

 public:
  static constexpr int pageCount = 2;
  static constexpr const char* pageMoverTweenName = "pageMover";
  static constexpr float pageMoveTime = 0.25f;
  static constexpr float swipeThreshold = 60.0f;
  static constexpr int randomSteps = 10;

  // Set in the template.
  Kestro::Entities::Node* content = nullptr;
  Kestro::Entities::StoreScroll* storeScroll = nullptr;
  Entities::StorePagePointersPanel* storePointers = nullptr;
  Kestro::Entities::Text* headerText = nullptr;
  Kestro::Entities::Button* moveLeftButton = nullptr;
  Kestro::Entities::Button* moveRightButton = nullptr;
  std::vector<Entities::StoreUnlockTypePanel*> storeUnlockTypePanels;

  int currentPageIndex = 0;
  std::vector<Entities::StorePage*> storePages;
  // From the screen size when the pages are built: the width of one page in canvas units.
  float scaleFactor = 1.0f;
  float resultWidth = 1080.0f;

  // Builds the two pages once.
  void LoadData();
  void MoveContentTo(int pageNumber, bool instant);
  void UpdatePagePosition(Kestro::Entities::Node& page, int index);
  void UpdateButtonsState(int pageNumber);
  // Where a drag released here ends up: the page it turns to, by the swipe rule.
  int PageAfterDrag() const;
  // The seconds of step i of the random unlock (i = 1..10), and of the settling pick (i = 11).
  static float RandomStepTime(int i);

  // Bound in the template.
  void OnReturnButtonClicked();
  void OnSwitchPageButtonClicked(int sign);
  void OnMoveLeftButtonClicked() { OnSwitchPageButtonClicked(-1); }
  void OnMoveRightButtonClicked() { OnSwitchPageButtonClicked(+1); }
  void OnUnlockRandomButtonClicked();

  void Awake() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;
  void OnStartHiding() override;

 private:
  void OnApplicationStarted();
  void OnStoreState();
  void OnStoreSelectedItemClick();
  void OnStoreItemUpdated(Managers::ItemCell* cell);
  void OnDragBegan();
  void OnDragEnded();
  void HideAndGoBack();
  std::vector<Entities::StoreElement*> LockedPoleTiles() const;
  void SettleRandomUnlock();
  bool subscribed_ = false;
  Managers::ItemCell* randomPrize_ = nullptr;  // drawn and saved at the click, shown when settled
};

}  // namespace Kestro::Application::Screens
