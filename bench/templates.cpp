// Instantiating a 20-object template: the cost of building one pooled-in prefab tree from its
// parsed description (objects, transforms through setters, components, fields, references).
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Template.h"

namespace benchtemplates {

class BenchPart : public Engine::Behaviour {
  KESTRO_REFLECTED(BenchPart)
 public:
  int value = 0;
  float speed = 0.0f;
  glm::vec3 offset{0.0f};
  Engine::Object* link = nullptr;
};

KESTRO_TYPE(BenchPart, "Bench.Templates.BenchPart", Engine::Behaviour)
void BenchPart::Reflect(Engine::TypeBuilder<BenchPart>& t) {
  t.field("value", &BenchPart::value)
      .field("speed", &BenchPart::speed)
      .field("offset", &BenchPart::offset)
      .field("link", &BenchPart::link);
}

// A root with 19 children, each with a transform, a component with four fields and a reference.
std::string TwentyObjects() {
  std::string text = "name: root\ncomponents:\n  - Bench.Templates.BenchPart: {value: 1}\nchildren:\n";
  for (int i = 0; i < 19; ++i)
    text += fmt::format(
        "  - name: part{0}\n    transform: {{position: [{0}, 0, 1], rotation: [0, {0}, 0], scale: [1, 1, 1]}}\n"
        "    components:\n      - BenchPart: {{value: {0}, speed: 2.5, offset: [1, 2, 3], link: {{ref: .}}}}\n",
        i);
  return text;
}

void BM_InstantiateTwentyObjectTemplate(benchmark::State& state) {
  const Engine::IO::Template t = Engine::IO::Template::Read(Engine::IO::ParseYaml(TwentyObjects(), "bench.yaml"));
  Engine::World world;
  for (auto _ : state) {
    Engine::Object& root = t.Instantiate(world);
    benchmark::DoNotOptimize(&root);
    state.PauseTiming();
    world.DestroyImmediate(root);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(t.objectCount()));
}
BENCHMARK(BM_InstantiateTwentyObjectTemplate);

void BM_ReadTwentyObjectTemplate(benchmark::State& state) {
  const std::string text = TwentyObjects();
  for (auto _ : state) {
    auto t = Engine::IO::Template::Read(Engine::IO::ParseYaml(text, "bench.yaml"));
    benchmark::DoNotOptimize(&t);
  }
}
BENCHMARK(BM_ReadTwentyObjectTemplate);

}  // namespace benchtemplates
