/*
 * Judges the first contact with the runner and shows the verdict. OnEnable readies the bar and
 * boards and draws a height; after that Plank::OnTriggerEnter or PlankBar::OnCollisionEnter
 * reports to ContactWithPlayer, where isActivated lets just the first report through. That report
 * is judged, paid if cleared, and shown by the bar's colour and the turning boards. The bar stays
 * frozen until Release, and ResetBar puts it back for the next use.
 */
#include "game/generation/collectables/Plank.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Events.h"
#include "game/generation/collectables/Ring.h"
#include "game/generation/obstacles/ObstacleBase.h"
#include "game/rewards/CounterManager.h"
#include "game/runners/Player.h"
#include "game/runners/pole/Stick.h"

namespace Kestro::Application::Generation {

using Engine::Physics::RigidbodyConstraints;
using Engine::Tweening::Ease;

// ---- bar ----------------------------------------------------------------------------------------

KESTRO_TYPE(PlankBar, "Kestro.Application.Generation.PlankBar", Kestro::Entities::Node)
void PlankBar::Reflect(Engine::TypeBuilder<PlankBar>& t) {
  t.field("rigidbody", &PlankBar::rigidbody)
      .field("meshRenderer", &PlankBar::meshRenderer)
      .field("child", &PlankBar::child)
      .field("defaultColor", &PlankBar::defaultColor)
      .field("completeColor", &PlankBar::completeColor)
      .field("failColor", &PlankBar::failColor);
}

void PlankBar::Awake() {
  Node::Awake();
  // ResetBar returns the bar to this local pose, so it must be captured before the bar first
  // falls.
  startPosition = transform().localPosition();
  startRotation = transform().localRotation();
  if (!rigidbody) rigidbody = GetComponent<Engine::Physics::Rigidbody>();
  if (!meshRenderer) meshRenderer = GetComponentInChildren<Engine::Render::MeshRenderer>(true);
}

void PlankBar::ResetBar() {
  Show(defaultColor);
  if (child) {
    // The child's reset comes first because it applies the block the child already had; the bar's
    // block, just set to the default colour, then replaces it.
    child->OnReset();
    child->SetMpBlock(mpBlock);
  }
  transform().SetLocalPosition(startPosition);
  transform().SetLocalRotation(startRotation);
  if (rigidbody) {
    // Speed left over from an earlier fall is cleared before the body is frozen again.
    rigidbody->SetVelocity(glm::vec3(0.0f));
    rigidbody->SetAngularVelocity(glm::vec3(0.0f));
    rigidbody->constraints = RigidbodyConstraints::FreezeAll;
    rigidbody->isKinematic = true;
  }
}

void PlankBar::Show(const Engine::Color& color) {
  mpBlock.SetColor(materialFinalColorName, color);
  if (meshRenderer) meshRenderer->SetPropertyBlock(mpBlock);
}

void PlankBar::Release() {
  if (!rigidbody) return;
  rigidbody->isKinematic = false;
  rigidbody->constraints = RigidbodyConstraints::None;
  // A body at rest may be asleep, and would then hang in the air until something woke it.
  rigidbody->WakeUp();
}

void PlankBar::OnCollisionEnter(const Engine::Physics::Collision& collision) {
  if (!collision.collider) return;
  auto* player = collision.collider->GetComponent<Entities::Player>();
  auto* plank = GetComponentInParent<Plank>();
  if (!player || !plank) return;
  // Passing true makes this a fail whatever the heights. If a clean jump was settled earlier, the
  // call changes nothing: the coins stay paid, and the bar still falls.
  plank->ContactWithPlayer(*player, true);
  Release();
}

// Holds the two result meshes of one board; TurnBoards picks between them.
KESTRO_TYPE(PlankBoard, "Kestro.Application.Generation.PlankBoard", Kestro::Entities::Node)
void PlankBoard::Reflect(Engine::TypeBuilder<PlankBoard>& t) {
  t.field("completeMesh", &PlankBoard::completeMesh).field("failMesh", &PlankBoard::failMesh);
}

// ---- plank --------------------------------------------------------------------------------------

KESTRO_TYPE(Plank, "Kestro.Application.Generation.Plank", DynamicGenerationElement)
void Plank::Reflect(Engine::TypeBuilder<Plank>& t) {
  t.field("snap", &Plank::snap).field("bar", &Plank::bar).field("boards", &Plank::boards);
}

// Whole units count: a height of 2.5 gives 2 x 5 = 10 coins, and 11.25 gives 11 x 5 = 55.
int Plank::Reward(float height) { return static_cast<int>(std::floor(height)) * rewardStep; }

void Plank::SetHeight(float height) {
  currentHeight = height;
  if (!snap) return;
  glm::vec3 p = snap->transform().localPosition();
  p.y = height;
  snap->transform().SetLocalPosition(p);
}

void Plank::OnEnable() {
  DynamicGenerationElement::OnEnable();
  isActivated = false;
  for (auto& t : boardTweens) t.Kill();
  // TurnBoards stores its handles by index, so there must be one slot for each board.
  boardTweens.assign(boards.size(), {});
  if (bar) bar->ResetBar();
  for (PlankBoard* board : boards) board->transform().SetLocalEulerAngles({-180.0f, 90.0f, 0.0f});
  SetHeight(world().random().Range(minHeight, maxHeight));
}

void Plank::OnDispose() {
  for (auto& t : boardTweens) t.Kill();
  DynamicGenerationElement::OnDispose();
}

void Plank::OnTriggerEnter(Engine::Physics::Collider& other) {
  if (auto* player = other.GetComponent<Entities::Player>()) return ContactWithPlayer(*player, false);
  Entities::Stick* stick = ObstacleBase::CountedStick(other);
  // A stick may be linked to another kind of character; the cast lets through those held by a
  // Player.
  if (stick && stick->linkedCharacter)
    if (auto* player = dynamic_cast<Entities::Player*>(stick->linkedCharacter)) ContactWithPlayer(*player, false);
}

void Plank::ContactWithPlayer(Entities::Player& player, bool forceFail) {
  if (isActivated) return;
  isActivated = true;
  // Compares the world heights of the player and the snap node, even when it was the stick that
  // touched. Equal heights fail, and so does a missing snap node.
  const bool cleared = !forceFail && snap && player.transform().position().y > snap->transform().position().y;
  if (cleared) Managers::CounterManager::AddCurrency(Reward(currentHeight));
  if (bar) {
    bar->Show(cleared ? bar->completeColor : bar->failColor);
    if (bar->child) bar->child->StartAnimation();
  }
  TurnBoards(cleared);
  if (cleared) Events::PlankPositiveReaction().Call();
  else Events::PlankNegativeReaction().Call();
}

void Plank::TurnBoards(bool complete) {
  auto& tweens = Tweens();
  for (std::size_t i = 0; i < boards.size(); ++i) {
    PlankBoard* board = boards[i];
    if (auto* renderer = board->GetComponentInChildren<Engine::Render::MeshRenderer>(true)) {
      Engine::Render::Mesh* mesh = complete ? board->completeMesh : board->failMesh;
      // Swapped before the turn begins; a null mesh leaves the current one in place.
      if (mesh) renderer->mesh = mesh;
    }
    auto& s = tweens.CreateSequence();
    // Board 0 starts at once and board 2 after 0.2 s. Each turn takes 0.4 s, so a row of three is
    // done after 0.6 s.
    s.AppendInterval(0.1f * static_cast<float>(i))
        .AppendCallback([] { Events::PlankBoardShown().Call(); })
        .Append(tweens.RotateLocalBy(board->transform(), {0.0f, 0.0f, -180.0f}, 0.4f).SetEase(Ease::OutBounce))
        .SetTarget(this);
    boardTweens[i] = s.handle();
  }
}

}  // namespace Kestro::Application::Generation
