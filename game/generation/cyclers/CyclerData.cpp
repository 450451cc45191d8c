/*
 * Describes cycler settings to the reflection system and captures them from a live cycler. A
 * captured record holds what Cycler::SetCyclerSettings takes back: points and delays, plus the
 * name and class that say which cycler they belong to.
 */
#include "game/generation/cyclers/CyclerData.h"

#include "engine/core/Object.h"
#include "game/generation/cyclers/Cycler.h"

// The numbers are written out here rather than taken from the enum, so a change to the enumerators
// has to be repeated in this table.
KESTRO_ENUM(Engine::Tweening::Ease, "Engine.Tweening.Ease",
            {{"Linear", 0},       {"InSine", 1},     {"OutSine", 2},     {"InOutSine", 3},   {"InQuad", 4},
             {"OutQuad", 5},      {"InOutQuad", 6},  {"InCubic", 7},     {"OutCubic", 8},    {"InOutCubic", 9},
             {"InQuart", 10},     {"OutQuart", 11},  {"InOutQuart", 12}, {"InQuint", 13},    {"OutQuint", 14},
             {"InOutQuint", 15},  {"InExpo", 16},    {"OutExpo", 17},    {"InOutExpo", 18},  {"InCirc", 19},
             {"OutCirc", 20},     {"InOutCirc", 21}, {"InBack", 22},     {"OutBack", 23},    {"InOutBack", 24},
             {"InElastic", 25},   {"OutElastic", 26}, {"InOutElastic", 27}, {"InBounce", 28}, {"OutBounce", 29},
             {"InOutBounce", 30}})

namespace Kestro::Application::Generation {

// The reflected name is "Cycler.Point", unlike the C++ name, so a lookup by name has to use that
// form.
KESTRO_TYPE(CyclerPoint, "Kestro.Application.Generation.Cycler.Point", void)
void CyclerPoint::Reflect(Engine::TypeBuilder<CyclerPoint>& t) {
  t.field("isAdditive", &CyclerPoint::isAdditive)
      .field("vector", &CyclerPoint::vector)
      .field("time", &CyclerPoint::time)
      .field("ease", &CyclerPoint::ease)
      .field("onComplete", &CyclerPoint::onComplete);
}

KESTRO_TYPE(CyclerData, "Kestro.Application.Generation.CyclerData", void)
void CyclerData::Reflect(Engine::TypeBuilder<CyclerData>& t) {
  t.field("name", &CyclerData::name)
      .field("cyclerTypeString", &CyclerData::cyclerTypeString)
      .field("points", &CyclerData::points)
      .field("startDelay", &CyclerData::startDelay)
      .field("delayBetweenCycles", &CyclerData::delayBetweenCycles);
}

CyclerData CyclerData::Capture(const Cycler& cycler) {
  CyclerData data;
  // The copy suffix is dropped, so a cycler on "Door(Clone)" is recorded as "Door", the same as
  // one on the original object.
  data.name = Cycler::ObjectName(cycler.object().name());
  data.cyclerTypeString = cycler.GetType().fullName;
  // Copies the callbacks along with the points. They do no harm to another cycler that takes this
  // data, since SetCyclerSettings keeps the receiver's own.
  data.points = cycler.points;
  data.startDelay = cycler.startDelay;
  data.delayBetweenCycles = cycler.delayBetweenCycles;
  return data;
}

}  // namespace Kestro::Application::Generation
