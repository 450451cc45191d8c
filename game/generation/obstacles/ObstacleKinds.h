/*
 * Keeps the plain obstacle kinds in a single macro list that is expanded twice: here into class
 * declarations, and in the source file into their type information and registration. Behaviour
 * comes entirely from the base named in each entry, so choosing the base is what decides how a
 * kind pushes, moves or reacts. A new kind needs one new entry and no other code.
 */
#pragma once
// The obstacle kinds that add nothing to their base: they differ in template, collider, isDeadly
// and cycler settings only. One line each: (class, base).
#include "game/generation/obstacles/AnimatedObstacles.h"
#include "game/generation/obstacles/ElectricObstacles.h"
#include "game/generation/obstacles/JellyBlocks.h"
#include "game/generation/obstacles/PassiveObstacles.h"
#include "game/generation/obstacles/Shafts.h"

// A base must be complete before it is derived from, so Axe stays above Axe1 and Treadmill above
// DecelerationBoard; bases not in the list come from the headers included above. A numbered name
// doesn't imply its base: SawSlidingVertical1 is a plain Obstacle, while SawSlidingVertical is a
// SawSliding. Every entry but the last needs its trailing backslash, or the list ends early.
#define KESTRO_OBSTACLE_KINDS(X)                 \
  X(BowlingPin2, BowlingPin)                     \
  X(RotatingShaftPassive, ShaftPassive)          \
  X(SpringShaftPassive, ShaftPassive)            \
  X(Axe, Obstacle)                               \
  X(Axe1, Axe)                                   \
  X(CannonWall, Obstacle)                        \
  X(GuillotineHammer, Guillotine)                \
  X(GuillotineKnife, Guillotine)                 \
  X(GuillotineRounded, Guillotine)               \
  X(BigJellyBoard, DynamicJellyBlock)            \
  X(MediumJellyBoard, DynamicJellyBlock)         \
  X(SmallJellyBoard, DynamicJellyBlock)          \
  X(SquareJellyBoard, DynamicJellyBlock)         \
  X(StaticSmallJellyBoard, StaticJellyBlock)     \
  X(Knife, Obstacle)                             \
  X(Laser, LaserBase)                            \
  X(LaserNoLight, LaserBase)                     \
  X(LaserRotation, LaserBase)                    \
  X(LaserSlide, LaserBase)                       \
  X(LaserSlideUp, LaserBase)                     \
  X(PendulumHammer, Obstacle)                    \
  X(PendulumPoleaxe, Obstacle)                   \
  X(PillarWithSpikes, Obstacle)                  \
  X(PillarWithSpikes1, Obstacle)                 \
  X(Poleaxe, Obstacle)                           \
  X(SawSlidingHorizontal, SawSliding)            \
  X(SawSlidingVertical, SawSliding)              \
  X(SawSlidingVertical1, Obstacle)               \
  X(LongSmallShaft, RotatingShaft)               \
  X(ShortMediumShaft, RotatingShaft)             \
  X(ShortSmallShaft, RotatingShaft)              \
  X(ShortWideShaft, RotatingShaft)               \
  X(SlidingPillarVertical, SlidingShaftVertical) \
  X(Spikes, Obstacle)                            \
  X(Tesla, TeslaBase)                            \
  X(TeslaMiddle, TeslaBase)                      \
  X(TeslaSlideUp, TeslaBase)                     \
  X(TeslaUp, TeslaBase)                          \
  X(TeslasSlideUp, TeslaBase)                    \
  X(Treadmill, Obstacle)                         \
  X(DecelerationBoard, Treadmill)

namespace Kestro::Application::Generation {

// X(Axe1, Axe) becomes a class Axe1 deriving publicly from Axe. Its StaticType and Reflect are
// defined by the other expansion, so a kind declared by hand outside the list would lack both.
#define KESTRO_DETAIL_DECLARE_KIND(Name, Base) \
  class Name : public Base {                   \
    KESTRO_REFLECTED(Name)                     \
  };
// Declared in order, so a kind may be the base of a later one.
KESTRO_OBSTACLE_KINDS(KESTRO_DETAIL_DECLARE_KIND)
#undef KESTRO_DETAIL_DECLARE_KIND

}  // namespace Kestro::Application::Generation
