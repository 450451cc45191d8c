/*
 * Trails the player's runner by dividing the work between transforms: the root chases the runner,
 * the `position` node takes the local pose and the shakes, and the `camera` node takes the field
 * of view. Event handlers mostly start tweens, and those for the damping and the wander offset
 * only write members. LateUpdate then reads these members when it moves the root. Tweens that
 * write the same value replace one another through a shared handle or id. OnReset stops them and
 * restores the resting values before a new run.
 */
#include "game/runners/camera/CameraMain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"
#include "framework/core/Events.h"
#include "framework/scene/TweensManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/flow/StatesManager.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(CameraMain, "Kestro.Application.Entities.CameraMain", Kestro::Entities::Camera)
void CameraMain::Reflect(Engine::TypeBuilder<CameraMain>& t) {
  t.field("position", &CameraMain::position).field("camera", &CameraMain::camera);
}

using Engine::Tweening::Ease;
using Managers::StatesManager;

namespace {
Engine::Tweening::TweenManager& TweensOf(Engine::World& world) { return Kestro::Managers::TweensManager::Library(world); }
const Settings::Application& Settings() { return Managers::SettingsManager::application(); }
}  // namespace

// Each subscription needs its twin in Unsubscribe, built from the same object and method. The base
// subscribes first and unsubscribes last.
void CameraMain::Subscribe() {
  Camera::Subscribe();
  Kestro::Events::Reset() += Subscriber(this, &CameraMain::OnReset);
  Kestro::Events::LevelFinished() += Subscriber(this, &CameraMain::OnLevelFinished);
  Events::MenuState() += Subscriber(this, &CameraMain::OnMenuState);
  Events::GameState() += Subscriber(this, &CameraMain::OnGameState);
  Events::StoreState() += Subscriber(this, &CameraMain::OnStoreState);
  Events::StateChanged() += Subscriber(this, &CameraMain::OnStateChanged);
  Events::CharacterDiedFromGap() += Subscriber(this, &CameraMain::OnCharacterDiedFromGap);
  Events::CharacterWarped() += Subscriber(this, &CameraMain::OnCharacterWarped);
  Events::CharacterBoosted() += Subscriber(this, &CameraMain::OnCharacterBoosted);
  Events::CharacterHit() += Subscriber(this, &CameraMain::OnCharacterHit);
  Events::CharacterDied() += Subscriber(this, &CameraMain::OnCharacterDied);
  Events::PlayerPerfectSeriesChanged() += Subscriber(this, &CameraMain::OnPlayerPerfectSeriesChanged);
  SubscribeChildren();  // the wind in front of the lens
}

void CameraMain::Unsubscribe() {
  UnsubscribeChildren();
  Kestro::Events::Reset() -= Subscriber(this, &CameraMain::OnReset);
  Kestro::Events::LevelFinished() -= Subscriber(this, &CameraMain::OnLevelFinished);
  Events::MenuState() -= Subscriber(this, &CameraMain::OnMenuState);
  Events::GameState() -= Subscriber(this, &CameraMain::OnGameState);
  Events::StoreState() -= Subscriber(this, &CameraMain::OnStoreState);
  Events::StateChanged() -= Subscriber(this, &CameraMain::OnStateChanged);
  Events::CharacterDiedFromGap() -= Subscriber(this, &CameraMain::OnCharacterDiedFromGap);
  Events::CharacterWarped() -= Subscriber(this, &CameraMain::OnCharacterWarped);
  Events::CharacterBoosted() -= Subscriber(this, &CameraMain::OnCharacterBoosted);
  Events::CharacterHit() -= Subscriber(this, &CameraMain::OnCharacterHit);
  Events::CharacterDied() -= Subscriber(this, &CameraMain::OnCharacterDied);
  Events::PlayerPerfectSeriesChanged() -= Subscriber(this, &CameraMain::OnPlayerPerfectSeriesChanged);
  Camera::Unsubscribe();
}

// The null test comes first because the current player is also null before the first reset;
// without it, a null character would count as the player.
bool CameraMain::IsPlayer(const Character* character) const {
  return character && character == Managers::PlayerManager::GetCurrentPlayer();
}

// Gives 0 when the node or its lens component is absent.
float CameraMain::GetFov() {
  Engine::Render::Camera* lens = camera ? camera->GetComponent<Engine::Render::Camera>() : nullptr;
  return lens ? lens->fieldOfView : 0.0f;
}

void CameraMain::SetFov(float fov) {
  if (camera) camera->SetField(fov);
}

float CameraMain::WanderDuration(float forwardSpeed, float distance) {
  const float c = std::clamp(5.0f * forwardSpeed, 0.2f, 0.8f);
  return (1.0f - c) * 7.0f * distance + 1.0f;
}

// ---- reset and poses -------------------------------------------------------------------------------

void CameraMain::OnReset() {
  auto& tweens = TweensOf(world());
  // Tweens on the root are stopped before its pose is written, or a running one could overwrite
  // the zero pose on its next step.
  tweens.Kill(&transform());
  transform().SetPosition(glm::vec3(0.0f));
  transform().SetEulerAngles(glm::vec3(0.0f));
  floatingPosition = glm::vec3(0.0f);
  isLevelFinished = false;
  // UpdateFloating starts nothing while this is set, so it is cleared here together with the
  // wander it guards, without relying on that tween's OnComplete.
  isFloatingChangeNeeded = false;
  floating_.Kill();
  if (position) tweens.Kill(&position->transform());
  // This reaches the field-of-view tween of OnGameState, which keeps no handle and has the
  // camera's transform as its target. The boost sequence targets this component instead, so it is
  // killed through its own handle.
  if (camera) tweens.Kill(&camera->transform());
  fieldSequence.Kill();
  damping_.Kill();
  shake_.Kill();
  // A damping tween may have been stopped midway or have ended at zero after a gap death; without
  // this the camera would start the next run sluggish or standing still.
  currentPositionDamping = Settings().cameraPositionDamping;
  currentRotationDamping = Settings().cameraRotationDamping;
}

void CameraMain::OnMenuState() {
  if (position) {
    position->transform().SetLocalPosition(Settings().cameraMenuPosition);
    position->transform().SetLocalEulerAngles(Settings().cameraMenuRotation);
  }
  SetFov(Settings().cameraMenuFov);
  // The menu shows the runner at once, not the rig sliding in from the origin.
  if (Player* player = Managers::PlayerManager::GetCurrentPlayer()) transform().SetPosition(player->transform().position());
}

void CameraMain::OnGameState() {
  auto& tweens = TweensOf(world());
  const auto& s = Settings();
  if (position) {
    Engine::Transform& pose = position->transform();
    // Move and rotation run side by side with separate times. Killing each by its id first keeps a
    // repeated game state from leaving two tweens writing one pose.
    tweens.KillById(positionTweenName);
    tweens.KillById(rotationTweenName);
    tweens.MoveLocal(pose, s.cameraGamePosition, s.cameraGamePositionTransitionTime)
        .SetEase(Ease::InOutSine)
        .SetId(positionTweenName);
    tweens.Rotate(pose, s.cameraGameRotation, s.cameraGameRotationTransitionTime)
        .SetEase(Ease::InOutSine)
        .SetId(rotationTweenName);
  }
  if (camera) {
    Kestro::Entities::Node* lens = camera;
    tweens.To(
              &camera->transform(), [lens] { return lens->GetField(); }, [lens](float v) { lens->SetField(v); },
              s.cameraGameFov, s.cameraGameFovTransitionTime)
        .SetEase(Ease::InOutSine);
  }
}

void CameraMain::OnStoreState() { SetFov(Settings().cameraStoreFov); }

// Only entering or leaving the store changes the culling mask; other transitions leave it as it
// is.
void CameraMain::OnStateChanged() {
  if (StatesManager::currentState() == StatesManager::State::Store) EnableStoreDrawing();
  else if (StatesManager::previousState() == StatesManager::State::Store) EnableGameDrawing();
}

void CameraMain::EnableStoreDrawing() {
  if (auto* lens = camera ? camera->GetComponent<Engine::Render::Camera>() : nullptr)
    lens->cullingMask = world().GetMask({"Store", "UI"});
}

// The complement of the Store layer alone, so the UI layer is drawn in both modes.
void CameraMain::EnableGameDrawing() {
  if (auto* lens = camera ? camera->GetComponent<Engine::Render::Camera>() : nullptr)
    lens->cullingMask = ~world().GetMask({"Store"});
}

// Stops new wanders and the perfect-series dip, while the root goes on following. A wander already
// running plays to its end.
void CameraMain::OnLevelFinished(std::int32_t) { isLevelFinished = true; }

// ---- effects -----------------------------------------------------------------------------------------

void CameraMain::OnCharacterHit(Character* character) {
  if (!IsPlayer(character) || !position) return;
  // Hits and deaths share this handle, so a death soon after a hit replaces the hit's shake and
  // the two do not add up on one node.
  shake_.Kill(true);
  shake_ = TweensOf(world()).ShakeLocalPosition(position->transform(), 0.5f, glm::vec3(0.2f), 7, 2.0f, true).handle();
}

void CameraMain::OnCharacterDied(Character* character) {
  if (!IsPlayer(character) || !position) return;
  shake_.Kill(true);
  shake_ = TweensOf(world()).ShakeLocalPosition(position->transform(), 0.5f, glm::vec3(0.5f), 10, 2.0f, true).handle();
}

void CameraMain::OnCharacterBoosted(Character* character) {
  if (!IsPlayer(character) || !camera) return;
  auto& tweens = TweensOf(world());
  // The field goes to boostFov in 0.4 and back to the game value in 2.0, so a boost lasts 2.4 in
  // all. A second boost drops the rest of the first and starts its own climb.
  fieldSequence.Kill();
  Kestro::Entities::Node* lens = camera;
  auto get = [lens] { return lens->GetField(); };
  auto set = [lens](float v) { lens->SetField(v); };
  fieldSequence = tweens.CreateSequence()
                      .Append(tweens.To(&camera->transform(), get, set, boostFov, 0.4f))
                      .Append(tweens.To(&camera->transform(), get, set, Settings().cameraGameFov, 2.0f))
                      .SetTarget(this)
                      .handle();
}

void CameraMain::OnCharacterDiedFromGap(Character* character) {
  // The factor falls from 1 to 0, so the root closes less and less of the gap and comes to rest
  // while the runner drops away. It stays at rest until another damping tween or a reset raises
  // the factor.
  if (IsPlayer(character)) StartDampingTween(1.0f, 0.0f, 0.5f);
}

void CameraMain::OnCharacterWarped(Character* character) {
  // Starting from 0 keeps the root from leaping after the runner at once; the full share returns
  // over 0.2.
  if (IsPlayer(character)) StartDampingTween(0.0f, 1.0f, 0.2f);
}

void CameraMain::StartDampingTween(float start, float finish, float time) {
  auto& tweens = TweensOf(world());
  // The perfect-series dip uses the same id and handle, so whichever starts later is the sole
  // writer of the position damping.
  tweens.KillById(dampingTweenName);
  damping_.Kill();
  damping_ = tweens
                 .Float(start, finish, time,
                        [this](float value) {
                          currentPositionDamping = Settings().cameraPositionDamping * value;
                          currentRotationDamping = Settings().cameraRotationDamping * value;
                        })
                 .SetId(dampingTweenName)
                 .SetTarget(this)
                 .handle();
}

void CameraMain::OnPlayerPerfectSeriesChanged(std::int32_t) {
  if (isLevelFinished) return;
  auto& tweens = TweensOf(world());
  tweens.KillById(dampingTweenName);
  damping_.Kill();
  // Copied into the callback, since the sequence outlives this call. With a resting share of 0.1,
  // the dip takes it to 0.06 in 0.2 and back to 0.1 in 2.0, so the runner pulls ahead briefly
  // before the camera catches up. The factor starts at 1 whatever the damping was before.
  const glm::vec3 rest = Settings().cameraPositionDamping;
  auto apply = [this, rest](float value) { currentPositionDamping = rest * value; };
  damping_ = tweens.CreateSequence()
                 .Append(tweens.Float(1.0f, 0.6f, 0.2f, apply).SetEase(Ease::InOutSine))
                 .Append(tweens.Float(0.6f, 1.0f, 2.0f, apply).SetEase(Ease::InOutSine))
                 .SetId(dampingTweenName)
                 .SetTarget(this)
                 .handle();
}

// ---- following -----------------------------------------------------------------------------------------

void CameraMain::LateUpdate() {
  Camera::LateUpdate();
  // The wander is chosen before the root moves. In the store or after the finish no new one
  // starts, but the position update still runs.
  if (!isLevelFinished && StatesManager::currentState() != StatesManager::State::Store) UpdateFloating();
  UpdatePosition();
}

void CameraMain::UpdateFloating() {
  Player* player = Managers::PlayerManager::GetCurrentPlayer();
  // In use, the flag means that a wander is under way: it is set here and cleared when the tween
  // completes or the game resets. Each wander thus runs to its end before the next target is
  // drawn.
  if (isFloatingChangeNeeded || !player) return;
  isFloatingChangeNeeded = true;
  auto& tweens = TweensOf(world());
  // Its own tween only: killing every tween named "floating" also stopped the helicopter's wander.
  floating_.Kill();
  const float speed = player->GetTotalSpeed().z;
  const float a = WanderReach(speed);
  Engine::Random& random = world().random();
  // Both ends are members because the callback reads them long after this call returns. Starting
  // at the present offset avoids a jump between wanders.
  floatStart_ = floatingPosition;
  // Separate statements fix the order of the two draws; as constructor arguments it would be
  // unspecified. With a = 0.5, x lies within 0.5 of zero and y within 0.6.
  const float x = random.Range(-a, a);
  const float y = 1.2f * random.Range(-a, a);
  floatFinish_ = glm::vec3(x, y, 0.0f);
  const float duration = WanderDuration(speed, glm::length(floatStart_ - floatFinish_));
  floating_ = tweens
                  .Float(0.0f, 1.0f, duration,
                         [this](float value) { floatingPosition = glm::mix(floatStart_, floatFinish_, value); })
                  .SetEase(Ease::InOutSine)
                  .SetId(floatingTweenName)
                  .SetTarget(this)
                  .OnComplete([this] { isFloatingChangeNeeded = false; })
                  .handle();
}

// The damping factors are the share of the gap closed in one frame at 60 frames a second. A longer
// frame closes the gap as that many 60ths would, so the camera trails the runner by the same time
// at any frame rate (at a slow one it fell behind and lost the runner on a high jump).
glm::vec3 CameraMain::DampingForFrame(const glm::vec3& perSixtieth, float frameTime) {
  // At 30 frames a second a frame counts as 2 sixtieths. A share of 0.2 keeps 0.8 of the gap per
  // sixtieth, so 0.8 * 0.8 = 0.64 remains and the result is 0.36, the same as two steps of 0.2.
  const float sixtieths = frameTime * 60.0f;
  if (std::abs(sixtieths - 1.0f) < 1e-3f || sixtieths <= 0.0f) return perSixtieth;
  // The clamp keeps the base of the power from going negative, where the result is undefined. A
  // share above 1 acts as 1 and closes the whole gap.
  const glm::vec3 keep = glm::clamp(glm::vec3(1.0f) - perSixtieth, 0.0f, 1.0f);
  return glm::vec3(1.0f) - glm::pow(keep, glm::vec3(sixtieths));
}

void CameraMain::UpdatePosition() {
  Player* player = Managers::PlayerManager::GetCurrentPlayer();
  if (!player) return;
  const glm::vec3 p = player->transform().position();
  glm::vec3 root = transform().position();
  // Unscaled time keeps the pace of the follow independent of any slowing or speeding of game
  // time.
  const glm::vec3 damping = DampingForFrame(currentPositionDamping, world().time().unscaledDeltaTime);
  root.x = glm::mix(root.x, p.x + floatingPosition.x, damping.x);
  root.y = glm::mix(root.y, p.y + floatingPosition.y, damping.y);
  // The wander is left out along z, so it never changes the distance kept along the track. A share
  // of 0 leaves an axis where it is, and 1 puts it on the target.
  root.z = glm::mix(root.z, p.z, damping.z);
  transform().SetPosition(root);
}

}  // namespace Kestro::Application::Entities
