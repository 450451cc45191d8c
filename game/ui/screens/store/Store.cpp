/*
 * Keeps the store's two pages side by side on one content node and slides that node to show one of
 * them. The pages are built once, when the application starts; before that the header and panels
 * have nothing to read. Arrows, swipes and the opening of the store all go through MoveContentTo,
 * which sets currentPageIndex and then brings the dots, header, arrows and unlock panels in line
 * with it. A random unlock has two halves: the click draws, pays for and saves the prize, and
 * timed steps then act out the choice before SettleRandomUnlock shows it.
 */
#include "game/ui/screens/store/Store.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UISystem.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/store/ItemsManager.h"
#include "game/ui/screens/store/StoreElement.h"
#include "game/ui/screens/store/StorePage.h"
#include "game/ui/screens/store/StorePagePointersPanel.h"
#include "game/ui/screens/store/StoreScroll.h"
#include "game/ui/screens/store/StoreUnlockTypePanel.h"

namespace Kestro::Application::Screens {

using Engine::Tweening::Ease;
using Entities::StoreElement;
using Entities::StorePage;
using Managers::ItemsManager;
using Managers::StatesManager;

KESTRO_TYPE(Store, "Kestro.Application.Screens.Store", Screen)

void Store::Reflect(Engine::TypeBuilder<Store>& t) {
  // The strings are the names the template binds by, so a changed string needs the same change in
  // the template. The page list and current index are left out because they are made at run time.
  t.field("content", &Store::content)
      .field("storeScroll", &Store::storeScroll)
      .field("storePointers", &Store::storePointers)
      .field("headerText", &Store::headerText)
      .field("moveLeftButton", &Store::moveLeftButton)
      .field("moveRightButton", &Store::moveRightButton)
      .field("storeUnlockTypePanels", &Store::storeUnlockTypePanels)
      .method("OnReturnButtonClicked", &Store::OnReturnButtonClicked)
      .method("OnSwitchPageButtonClicked", &Store::OnSwitchPageButtonClicked)
      .method("OnMoveLeftButtonClicked", &Store::OnMoveLeftButtonClicked)
      .method("OnMoveRightButtonClicked", &Store::OnMoveRightButtonClicked)
      .method("OnUnlockRandomButtonClicked", &Store::OnUnlockRandomButtonClicked);
}

void Store::Awake() {
  Screen::Awake();
  if (storeScroll) {
    storeScroll->OnDragBegan = [this] { OnDragBegan(); };
    storeScroll->OnDragEnded = [this] { OnDragEnded(); };
  }
}

void Store::Subscribe() {
  Screen::Subscribe();
  // A second call must not add the handlers twice, or one event would run them twice; Unsubscribe
  // clears the flag so that a later Subscribe works again.
  if (subscribed_) return;
  subscribed_ = true;
  Kestro::Events::ApplicationStarted() += Subscriber(this, &Store::OnApplicationStarted);
  Events::StoreState() += Subscriber(this, &Store::OnStoreState);
  Events::StoreSelectedItemClick() += Subscriber(this, &Store::OnStoreSelectedItemClick);
  Events::StoreItemUpdated() += Subscriber(this, &Store::OnStoreItemUpdated);
}

void Store::Unsubscribe() {
  Screen::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Kestro::Events::ApplicationStarted() -= Subscriber(this, &Store::OnApplicationStarted);
  Events::StoreState() -= Subscriber(this, &Store::OnStoreState);
  Events::StoreSelectedItemClick() -= Subscriber(this, &Store::OnStoreSelectedItemClick);
  Events::StoreItemUpdated() -= Subscriber(this, &Store::OnStoreItemUpdated);
}

void Store::OnApplicationStarted() { LoadData(); }

void Store::LoadData() {
  // Pages already built are kept, so a repeated call adds no duplicates.
  if (!storePages.empty() || !content) return;
  if (const auto* ui = world().GetSubsystem<Engine::UI::UISystem>()) {
    const glm::ivec2 screen = ui->screenSize();
    // The canvas is taken as 1920 units high and the page width follows from the screen's shape:
    // 1080 x 2400 pixels gives a scale of 1.25 and pages 864 units wide.
    scaleFactor = static_cast<float>(screen.y) / 1920.0f;
    resultWidth = static_cast<float>(screen.x) / scaleFactor;
  }
  for (int index = 0; index < pageCount; ++index) {
    auto& page = Kestro::Managers::PoolsManager::CreateElement<StorePage>();
    page.SetParent(content, false);
    UpdatePagePosition(page, index);
    page.ConfigurePage(index);
    storePages.push_back(&page);
  }
  content->SetWidth(resultWidth * static_cast<float>(pageCount));
  if (storePointers) storePointers->Initialize(pageCount);
}

void Store::UpdatePagePosition(Kestro::Entities::Node& page, int index) {
  // Pages are placed by their centres: at a width of 1080, page 0 sits at 540 and page 1 at 1620.
  page.SetPosition(resultWidth * 0.5f + resultWidth * static_cast<float>(index), 0.0f);
}

void Store::OnStoreState() {
  Show();
  // Jumps without a tween, so the store opens on page 0 whichever page was left on show.
  MoveContentTo(0, true);
}

void Store::OnStartShowing() {
  Screen::OnStartShowing();
  // The fade has to start from zero, or a screen left opaque would have nothing to fade in.
  SetFade(0.0f);
  Sequence({Fade(showingAnimationTime, 1.0f).SetEase(Ease::OutQuad)});
}

void Store::OnStartHiding() {
  Screen::OnStartHiding();
  if (hidingAnimationTime > 0.0f) Sequence({Fade(hidingAnimationTime, 0.0f)});
}

void Store::MoveContentTo(int pageNumber, bool instant) {
  // Callers may ask for one page beyond either end: page 0 with a step of -1 gives -1, which
  // becomes 0, and the content slides back to where it was.
  const int page = std::clamp(pageNumber, 0, pageCount - 1);
  currentPageIndex = page;
  if (content) {
    // An earlier slide is stopped first, otherwise two tweens would write the position at once.
    content->StopTween(pageMoverTweenName, false);
    const float x = -resultWidth * static_cast<float>(page);
    if (instant) {
      content->SetPosition(x, 0.0f);
    } else {
      content->Sequence({content->Move(pageMoveTime, x, 0.0f, content->GetPositionZ()).SetEase(Ease::OutCubic),
                         content->Name(pageMoverTweenName)});
    }
  }
  if (storePointers) storePointers->PageSwitched(page);
  // The page list is empty until LoadData has run, and the header then keeps its text.
  if (headerText && page < static_cast<int>(storePages.size()))
    headerText->SetData(std::vector<std::string>{storePages[static_cast<std::size_t>(page)]->GetPageName()});
  UpdateButtonsState(page);
}

void Store::UpdateButtonsState(int pageNumber) {
  if (pageNumber >= 0 && pageNumber < static_cast<int>(storePages.size())) {
    const StorePage& page = *storePages[static_cast<std::size_t>(pageNumber)];
    const bool locked = page.HasLockedItems();
    for (Entities::StoreUnlockTypePanel* panel : storeUnlockTypePanels) {
      if (!panel) continue;
      // A panel needs both a matching unlock type and something left to unlock on this page.
      if (panel->unlockType == page.unlockType && locked) panel->Activate();
      else panel->Deactivate();
    }
  }
  if (moveLeftButton) pageNumber == 0 ? moveLeftButton->Deactivate() : moveLeftButton->Activate();
  // This test relies on there being two pages: whatever is not page 0 counts as the last one.
  if (moveRightButton) pageNumber == 0 ? moveRightButton->Activate() : moveRightButton->Deactivate();
}

int Store::PageAfterDrag() const {
  // The content rests at -resultWidth * page, so the sum is how far it was dragged from rest,
  // positive to the right. On page 0 at x = -100 the offset is -100, past the threshold of 60, and
  // the result is page 1. An offset of exactly 60 stays. The result may lie outside the pages;
  // MoveContentTo clamps it.
  const float offset = resultWidth * static_cast<float>(currentPageIndex) + (content ? content->GetPositionX() : 0.0f);
  if (std::abs(offset) > swipeThreshold) return currentPageIndex - (offset > 0.0f ? 1 : -1);
  return currentPageIndex;
}

void Store::OnDragBegan() {
  // A slide still running would pull against the finger.
  if (content) content->StopTween(pageMoverTweenName, false);
}

void Store::OnDragEnded() { MoveContentTo(PageAfterDrag(), false); }

void Store::OnSwitchPageButtonClicked(int sign) { MoveContentTo(currentPageIndex + sign, false); }

void Store::HideAndGoBack() {
  Hide([] { StatesManager::ChangeStateToPrevious(); });
}

void Store::OnReturnButtonClicked() {
  Events::StoreClosed().Call();
  HideAndGoBack();
}

void Store::OnStoreSelectedItemClick() { HideAndGoBack(); }

void Store::OnStoreItemUpdated(Managers::ItemCell*) {
  // While a pole is still locked the random unlock stays on offer, so the panels are left as they
  // are.
  if (!ItemsManager::GetLockedItemsOfType(ItemsManager::ItemType::Stick).empty()) return;
  for (Entities::StoreUnlockTypePanel* panel : storeUnlockTypePanels)
    if (panel && panel->unlockType == ItemsManager::UnlockType::None) panel->Deactivate();
}

// Times count from the click, not from the step before, and the gaps widen so that the roulette
// slows down: step 1 comes at 0.1 s, step 2 at about 0.26 s, step 10 at about 2.51 s and the
// settling at about 2.87 s.
float Store::RandomStepTime(int i) { return 0.1f * std::pow(static_cast<float>(i), 1.4f); }

std::vector<StoreElement*> Store::LockedPoleTiles() const {
  std::vector<StoreElement*> tiles;
  if (storePages.empty()) return tiles;
  // Goes by the state the tiles show, and relies on the poles being the first page.
  for (StoreElement* tile : storePages.front()->storeElements)
    if (tile->currentState == StoreElement::State::Deactivated) tiles.push_back(tile);
  return tiles;
}

void Store::OnUnlockRandomButtonClicked() {
  const int price = static_cast<int>(std::lround(ItemsManager::GetPriceOfNextItem(ItemsManager::ItemType::Stick)));
  // A balance equal to the price is enough; a smaller one shakes the panel and changes nothing.
  if (Managers::CounterManager::values().currency < price) {
    for (Entities::StoreUnlockTypePanel* panel : storeUnlockTypePanels)
      if (panel && panel->unlockType == ItemsManager::UnlockType::None) panel->Shake();
    return;
  }
  const std::vector<StoreElement*> candidates = LockedPoleTiles();
  // The panel is hidden once no pole is locked; a click that still arrives spends nothing.
  if (candidates.empty()) return;
  auto& random = world().random();
  // The prize is drawn now and saved with the coins it costs in one write: a stop during the
  // roulette keeps both or neither. The roulette only shows it.
  Managers::ItemCell& prize =
      *candidates[candidates.size() == 1 ? 0 : static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))]
           ->connectedCell;
  Managers::CounterManager::RemoveCurrency(price);
  ItemsManager::WriteOwnedAndSelected(prize);
  Managers::CounterManager::Save();
  // With one pole left there is nothing to choose between, so it is shown at once and input is
  // never locked.
  if (candidates.size() == 1) {
    ItemsManager::UnlockItem(prize);
    ItemsManager::SetItemSelected(prize);
    return;
  }
  randomPrize_ = &prize;
  // All the steps are queued now and run side by side, told apart by their delays. Each callback
  // holds its own copy of the candidates, since the local list is gone by then. The highlighted
  // tile is drawn afresh every time, so it may repeat and says nothing about the prize. The event
  // carries 0.1 up to 1.0.
  for (int i = 1; i <= randomSteps; ++i) {
    Sequence({Delay(RandomStepTime(i)), Finish([i, candidates, &random] {
                candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))]->RandomSelect();
                Events::StoreItemRandomStep().Call(static_cast<float>(i) / static_cast<float>(randomSteps));
              })});
  }
  // Input stays blocked until SettleRandomUnlock, so a second click cannot buy another pole and
  // replace randomPrize_ meanwhile.
  Events::LockControlRequest().Call();
  Sequence({Delay(RandomStepTime(randomSteps + 1)), Finish([this] { SettleRandomUnlock(); })});
}

void Store::SettleRandomUnlock() {
  Managers::ItemCell* prize = randomPrize_;
  // Cleared before use so that a prize is settled once. The unlock request below is sent even
  // without a prize, or the input would stay blocked.
  randomPrize_ = nullptr;
  if (prize) {
    ItemsManager::UnlockItem(*prize);
    ItemsManager::SetItemSelected(*prize);
  }
  Events::UnlockControlRequest().Call();
}

}  // namespace Kestro::Application::Screens
