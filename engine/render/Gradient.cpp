/*
 * Evaluates a colour ramp by scanning for the first key at or after t and blending from the key
 * before it, which relies on the keys ascending in time.
 */
#include "engine/render/Gradient.h"

namespace Engine::Render {

KESTRO_TYPE(GradientKey, "Engine.Render.GradientKey", void)
void GradientKey::Reflect(TypeBuilder<GradientKey>& t) {
  t.field("time", &GradientKey::time).field("color", &GradientKey::color);
}

KESTRO_TYPE(Gradient, "Engine.Render.Gradient", void)
void Gradient::Reflect(TypeBuilder<Gradient>& t) { t.field("keys", &Gradient::keys); }

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color();
  if (t <= keys.front().time) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].time) {
      // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4, a quarter of the way.
      const float span = keys[i].time - keys[i - 1].time;
      return Color::Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].time) / span : 1.0f);
    }
  return keys.back().color;
}

Gradient Gradient::Fade(const Color& from, const Color& to) { return Gradient{{{0.0f, from}, {1.0f, to}}}; }

}  // namespace Engine::Render
