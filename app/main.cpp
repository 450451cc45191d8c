#include "engine/core/World.h"
int main() { Engine::World world; for (int i = 0; i < 3; ++i) world.Frame(); return 0; }
