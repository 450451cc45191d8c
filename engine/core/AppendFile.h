#pragma once
// Opening a file of ours to append to (the log, the analytics log) in a folder the player owns: a
// symbolic link planted there is not followed (it made the game write wherever it pointed), and a
// file grown past `maxBytes` is moved to "<path>.1" (replacing an older one) and begun again, so it
// cannot grow without end. None when the file cannot be opened.
#include <cstdint>
#include <cstdio>
#include <string>

namespace Engine {

std::FILE* OpenAppendFile(const std::string& path, std::uintmax_t maxBytes);

}  // namespace Engine
