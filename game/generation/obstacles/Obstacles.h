#pragma once
// The whole obstacle family, for readers that meet every kind (the runner's contact handling).
#include "game/generation/obstacles/AnimatedObstacles.h"
#include "game/generation/obstacles/Cannon.h"
#include "game/generation/obstacles/ElectricObstacles.h"
#include "game/generation/obstacles/JellyBlocks.h"
#include "game/generation/obstacles/ObstacleBase.h"
#include "game/generation/obstacles/ObstacleKinds.h"
#include "game/generation/obstacles/PassiveObstacles.h"
#include "game/generation/obstacles/Portals.h"
#include "game/generation/obstacles/Shafts.h"
#include "game/generation/obstacles/SpringObstacles.h"
#include "game/generation/obstacles/Trap.h"
