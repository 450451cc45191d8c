/*
 * Shows a key count on a row of cells found once in Awake. The AnimateCount variants all end in
 * SetKeysCount: one call sets the starting state silently, a later one moves the cells to the
 * final state. StartKeyParticle is separate and changes no cell, so the caller's action has to do
 * that.
 */
#include "game/ui/widgets/KeysProgressBar.h"

#include "engine/core/Object.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/ui/widgets/CurrencyToCounter.h"
#include "game/ui/widgets/KeyCell.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(KeysProgressBar, "Kestro.Application.Entities.KeysProgressBar", Kestro::Entities::Node)
void KeysProgressBar::Reflect(Engine::TypeBuilder<KeysProgressBar>& t) {
  t.field("particlesPoint", &KeysProgressBar::particlesPoint);
}

void KeysProgressBar::Awake() {
  Node::Awake();
  keyCells = object().GetComponentsInChildren<KeyCell>(true);
}

void KeysProgressBar::SetKeysCount(int count, bool animated, bool sound, bool animateDelay) {
  const bool animate = animated && object().activeInHierarchy();
  for (std::size_t i = 0; i < keyCells.size(); ++i) {
    KeyCell* cell = keyCells[i];
    // The cast keeps the comparison signed: AnimateCountFromPrevious(0) passes -1, which as an
    // unsigned value would light every cell.
    const bool lit = static_cast<int>(i) < count;
    // With a count of 2 and the delay on, cell 0 lights at once, cell 1 after 0.1 s, and cell 2 is
    // set dark after 0.2 s.
    if (animateDelay && i > 0) {
      cell->Sequence({cell->Delay(cellDelay * static_cast<float>(i)),
                      cell->Finish([cell, lit, animate, sound] { cell->SetEnabled(lit, animate, sound); })});
    } else {
      cell->SetEnabled(lit, animate, sound);
    }
  }
}

void KeysProgressBar::AnimateCount(int start, int end, float startDelay, bool sound, bool animateDelay) {
  SetKeysCount(start, false, false, false);
  Sequence({Delay(startDelay), Finish([this, end, sound, animateDelay] { SetKeysCount(end, true, sound, animateDelay); })});
}

void KeysProgressBar::AnimateCountFromZero(int end, float startDelay, bool animateDelay) {
  AnimateCount(0, end, startDelay, true, animateDelay);
}

void KeysProgressBar::AnimateCountFromPrevious(int end, float startDelay) { AnimateCount(end - 1, end, startDelay, true, false); }

void KeysProgressBar::StartKeyParticle(Kestro::Entities::Node* startPos, Kestro::Application::Callback action) {
  auto& key = Kestro::Managers::PoolsManager::CreateElement<KeyToCounter>();
  key.StartMove(startPos, particlesPoint, std::move(action));
}

}  // namespace Kestro::Application::Entities
