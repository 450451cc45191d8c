/*
 * Hides both layers whenever the node is enabled, so ShowGlow has to be called after that to make
 * them appear. Scale and fade run as separate sequences on a layer and so play together.
 */
#include "game/ui/widgets/PulsingGlow.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(PulsingGlow, "Kestro.Application.Entities.PulsingGlow", Kestro::Entities::Node)

void PulsingGlow::Reflect(Engine::TypeBuilder<PulsingGlow>& t) {
  t.field("glowBack", &PulsingGlow::glowBack).field("glowFront", &PulsingGlow::glowFront).method("ShowGlow", &PulsingGlow::ShowGlow);
}

void PulsingGlow::OnEnable() {
  Node::OnEnable();
  for (Node* layer : {glowBack, glowFront}) {
    if (!layer) continue;
    layer->SetScale(0.0f);
    layer->SetFade(0.0f);
  }
}

void PulsingGlow::ShowGlow() {
  using Engine::Tweening::Ease;
  if (glowBack) {
    glowBack->Sequence({glowBack->Scale(0.75f, 1.0f).SetEase(Ease::OutCubic)});
    glowBack->Sequence({glowBack->Fade(0.75f, 0.2f).SetEase(Ease::OutCubic)});
  }
  if (Node* front = glowFront) {
    front->Sequence({front->Fade(0.75f, 0.2f).SetEase(Ease::OutCubic)});
    // The breathing starts only when the growth ends, as its own sequence, so the loop repeats 0.8
    // to 1 and back every 2 s without replaying the growth from 0.
    front->Sequence({front->Scale(0.75f, 0.8f).SetEase(Ease::OutCubic), front->Finish([front] {
      front->Sequence({front->Scale(1.0f, 1.0f).SetEase(Ease::InOutQuad), front->Scale(1.0f, 0.8f).SetEase(Ease::InOutQuad),
                       front->Loops()});
    })});
  }
}

}  // namespace Kestro::Application::Entities
