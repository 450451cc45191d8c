/*
 * Animates the node's children as confetti, giving each its own random delay, path and spin. Play
 * always goes through Stop first, so a replay starts with no tweens left from the last run. The
 * playing flag does not follow the tweens: it stays set after the last piece has faded, until Stop
 * is called.
 */
#include "game/ui/widgets/Confetti.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace Kestro::Application::Entities {

using Engine::Tweening::Ease;

KESTRO_TYPE(Confetti, "Kestro.Application.Entities.Confetti", Kestro::Entities::Node)

void Confetti::Reflect(Engine::TypeBuilder<Confetti>& t) {
  t.field("burst", &Confetti::burst).field("spread", &Confetti::spread).field("duration", &Confetti::duration);
}

void Confetti::Play() {
  Stop();
  playing_ = true;
  Activate();
  Engine::Random& random = world().random();
  for (Engine::Transform* child : transform().children()) {
    auto* piece = child->object().GetComponent<Kestro::Entities::Node>();
    // Children without a Node cannot be tweened and are skipped.
    if (!piece) continue;
    piece->Activate();
    piece->SetFade(1.0f);
    piece->SetScale(1.0f);
    const float delay = random.Range(0.0f, burst ? 0.1f : 0.9f);
    const float spin = random.Range(-540.0f, 540.0f);
    if (burst) {
      const float angle = random.Range(0.0f, 6.2831853f);
      // With a spread of 540 a piece lands 243 to 540 from the centre, in a random direction.
      const float reach = random.Range(0.45f, 1.0f) * spread;
      piece->SetPosition(0.0f, 0.0f);
      // Zero scale keeps the piece unseen until its delay is over.
      piece->SetScale(0.0f);
      piece->Sequence({piece->Delay(delay), piece->Scale(0.15f, 1.0f).SetEase(Ease::OutBack)});
      piece->Sequence({piece->Delay(delay),
                       piece->Move(duration, std::cos(angle) * reach, std::sin(angle) * reach, 0.0f).SetEase(Ease::OutCubic)});
      // The fade fills the second half of the flight: at 2.4 s it starts 1.2 s after the delay and
      // ends with the move.
      piece->Sequence({piece->Delay(delay + duration * 0.5f), piece->Fade(duration * 0.5f, 0.0f).SetEase(Ease::InQuad)});
    } else {
      const float x = random.Range(-spread, spread);
      piece->SetPosition(x, random.Range(40.0f, 260.0f));
      piece->Sequence({piece->Delay(delay),
                       piece->Move(duration, x + random.Range(-160.0f, 160.0f), -2100.0f, 0.0f).SetEase(Ease::InSine)});
      // Rain fades only in the last 30% of its fall, from 1.68 s of 2.4.
      piece->Sequence({piece->Delay(delay + duration * 0.7f), piece->Fade(duration * 0.3f, 0.0f)});
    }
    piece->Sequence({piece->Delay(delay), piece->RotateBy(duration, 0.0f, 0.0f, spin)});
  }
}

void Confetti::Stop() {
  playing_ = false;
  for (Engine::Transform* child : transform().children())
    if (auto* piece = child->object().GetComponent<Kestro::Entities::Node>()) {
      // The tweens stop first, since a running fade would bring the piece back into view.
      piece->StopTweens(true, false);
      piece->SetFade(0.0f);
    }
}

}  // namespace Kestro::Application::Entities
