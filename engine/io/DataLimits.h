#pragma once
// Bounds on every YAML and JSON document the game reads. Data comes from our own files but also
// from the network (remote configuration, web answers) and from damaged copies of the assets: a
// document nested a million deep or a few lines of YAML aliases expanding to gigabytes must be
// refused with one clear line, not end in a stack overflow or an exhausted memory.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::IO {

// Lists and maps inside each other; our deepest data is a dozen levels.
inline constexpr int kMaxDataDepth = 256;
// Values of one document, counting every alias (*name) at the full size of what it names.
inline constexpr std::size_t kMaxDataNodes = 200'000;

// Throws DataError naming `file` (and the line) when the first document of the YAML text nests
// deeper than kMaxDataDepth, expands to more than kMaxDataNodes values, or has an alias inside
// what it names. Malformed text is reported as malformed YAML. Call it before building a tree.
void CheckYamlBounds(std::string_view text, const std::string& file);

// Outside text as an error line shows it: between `quote`s (none when it is '\0'), control bytes,
// broken UTF-8 and the quote itself escaped (\n, \t, \0, \xNN, \"), cut to `maxBytes` with "..."
// after it.
std::string QuoteText(std::string_view text, std::size_t maxBytes = 60, char quote = '"');

// True when QuoteText would show the text unchanged between its quotes (printable, short).
bool IsPlainText(std::string_view text, std::size_t maxBytes = 60);

}  // namespace Engine::IO
