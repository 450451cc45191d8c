/*
 * Runs the laying loop that concrete controllers feed with blocks and distances, and passes
 * resets, cleaning and counting on to the generators it owns. Position and index are the loop's
 * whole progress: each step reads them to pick a block, lets the generators lay it, then moves
 * both on. Generators run in the order they were added.
 */
#include "game/generation/controllers/Controller.h"

#include <algorithm>
#include <stdexcept>

#include "game/generation/RaceView.h"

namespace Kestro::Application::Generation {

void Controller::Generate() {
  while (IsCanGenerate()) {
    const BlockData* block = GetCurrentBlockData();
    if (!block) return;
    // A block that does not move the origin forward would be laid for ever; the data checks
    // refuse such blocks, this guards the frame.
    if (block->settings.length <= 0.0f) throw std::logic_error("a block of length 0 cannot be laid");
    // The position and index still stand for this block while the generators run, so they must not
    // move until all of them are done.
    for (const auto& generator : generators) generator->Generate();
    currentGenerationPosition.y += block->settings.height;
    currentGenerationPosition.z += block->settings.length;
    currentBlockIndex += 1;
    // Called after the move, so an override can push the position further and the next distance
    // test takes that into account.
    GenerationStepEnded();
  }
}

bool Controller::IsCanGenerate() {
  // Only a block's start is tested: with the leading runner at z 100 and a distance of 50, a block
  // starting at 149 is still laid whole, and one at 150 waits.
  return currentGenerationPosition.z < RaceView::LeadingRunnerZ() + GetGenerationDistance();
}

void Controller::Reset() {
  currentGenerationPosition = glm::vec3(0.0f);
  currentBlockIndex = 0;
  for (const auto& generator : generators) generator->Reset();
}

void Controller::Clear() {
  for (const auto& generator : generators) generator->ClearPassedElements();
}

void Controller::AddGenerator(std::unique_ptr<BaseGenerator> generator) { generators.push_back(std::move(generator)); }

void Controller::RemoveGenerator(const BaseGenerator& generator) {
  // Matches by address, and erasing destroys the generator, so the caller's reference is dead
  // afterwards. One that is not in the list changes nothing.
  generators.erase(std::remove_if(generators.begin(), generators.end(),
                                  [&](const std::unique_ptr<BaseGenerator>& g) { return g.get() == &generator; }),
                   generators.end());
}

void Controller::AddGenerators(std::vector<std::unique_ptr<BaseGenerator>> list) {
  for (auto& g : list) AddGenerator(std::move(g));
}

void Controller::RemoveGenerators(const std::vector<const BaseGenerator*>& list) {
  // Entries are dereferenced, so none may be null.
  for (const BaseGenerator* g : list) RemoveGenerator(*g);
}

int Controller::GetElementsCount() const {
  int count = 0;
  for (const auto& g : generators) count += g->GetElementsCount();
  return count;
}

}  // namespace Kestro::Application::Generation
