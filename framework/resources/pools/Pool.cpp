#include "framework/resources/pools/Pool.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Reflection.h"
#include "framework/scene/Node.h"

namespace Kestro::Managers {

namespace {
// The start count is a virtual of the class: ask a bare instance that never joins the scene.
int StartElementsOf(const Engine::TypeInfo& type) {
  if (!type.create) return 0;
  std::unique_ptr<Engine::Reflected> probe = type.create();
  const auto* node = dynamic_cast<const Entities::Node*>(probe.get());
  return node ? node->GetPoolStartElementsCount() : 0;
}
}  // namespace

Pool::Pool(const Engine::IO::Template& reference_, const Engine::TypeInfo& type_, Factory makeCopy_)
    : reference(&reference_), type(&type_), makeCopy(std::move(makeCopy_)), startElements(StartElementsOf(type_)) {
  CreateStartElements();
}

void Pool::CreateStartElements() {
  for (int i = 0; i < startElements; ++i) CreateElement();
}

Entities::Node& Pool::CreateElement() {
  Entities::Node& element = makeCopy();
  element.SetPoolIndex(capacity);
  element.HideInHierarchy();
  element.Dispose(false);
  elements.push_back(&element);
  // Every element may be active at once: the active list never grows when one is handed out.
  activeElements.reserve(elements.capacity());
  ++capacity;
  return element;
}

void Pool::Reserve(int count) {
  elements.reserve(static_cast<std::size_t>(std::max(count, capacity)));  // CreateElement sizes the active list
  while (capacity < count) CreateElement();
}

Entities::Node& Pool::Create(const std::function<void(Entities::Node&)>& preCreate) {
  ++count;
  ++index;
  if (index >= capacity) CreateElement();
  Entities::Node& element = *elements[static_cast<std::size_t>(index)];
  if (preCreate) preCreate(element);
  element.Create(true);
  element.SetPool(this);
  activeElements.push_back(&element);
  element.Subscribe();
  return element;
}

Entities::Node& Pool::CreateWithoutEvents() {
  ++count;
  ++index;
  if (index >= capacity) CreateElement();
  Entities::Node& element = *elements[static_cast<std::size_t>(index)];
  element.SetPool(this);
  activeElements.push_back(&element);
  return element;
}

void Pool::RemoveActive(const Entities::Node& element) {
  // Elements come back either soon after they were handed out or oldest first (track pieces left
  // behind), so the search runs in from both ends at once.
  std::size_t front = 0;
  std::size_t back = activeElements.size();
  while (front < back) {
    if (activeElements[front] == &element) {
      activeElements.erase(activeElements.begin() + static_cast<std::ptrdiff_t>(front));
      return;
    }
    --back;
    if (activeElements[back] == &element) {
      activeElements.erase(activeElements.begin() + static_cast<std::ptrdiff_t>(back));
      return;
    }
    ++front;
  }
}

void Pool::Dispose(int i) {
  // Only an element of the active block comes back; a second return of a sleeping element would
  // otherwise swap an active one out of the block and count it twice.
  if (i < 0 || i > index) return;
  Entities::Node& element = *elements[static_cast<std::size_t>(i)];
  element.SetParent(nullptr, false);
  element.Unsubscribe();
  RemoveActive(element);
  Swap(i, index);
  elements[static_cast<std::size_t>(i)]->SetPoolIndex(i);
  elements[static_cast<std::size_t>(index)]->SetPoolIndex(index);
  --count;
  --index;
}

void Pool::Clear() {
  const std::vector<Entities::Node*> active = activeElements;
  // An element handed out without events was never created: Dispose() would leave it in the
  // active block, so it goes back quietly instead.
  for (Entities::Node* element : active) {
    if (element->IsCreated()) element->Dispose();
    else element->Dispose(false);
  }
  activeElements.clear();
  count = 0;
}

void Pool::Pause() {
  for (Entities::Node* element : activeElements) element->Pause();
}
void Pool::Resume() {
  for (Entities::Node* element : activeElements) element->Resume();
}

Entities::Node& Pool::Element() { return Element(index); }
Entities::Node& Pool::Element(int i) {
  if (i < 0 || i >= static_cast<int>(elements.size()))
    throw std::out_of_range("Index " + std::to_string(i) + " is outside the pool of " +
                            std::to_string(elements.size()) + " elements");
  return *elements[static_cast<std::size_t>(i)];
}

void Pool::Swap(int i, int j) {
  std::swap(elements.at(static_cast<std::size_t>(i)), elements.at(static_cast<std::size_t>(j)));
}

void Pool::DisposeElement() { throw std::logic_error("Pool.DisposeElement is not implemented"); }

}  // namespace Kestro::Managers
