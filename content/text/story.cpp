/*
 * Turns scripts and hint bars into numbered table entries, with add_lines as the shared path, and
 * checks at compile time that the story's range fits the tables.
 */
#include "text/story.hpp"

#include <stdexcept>
#include <string>

namespace stormrend_oathfall_pc::demo::story {

// block(10) is 320 + 24 × 10 = 560, so a smaller table stops the build.
static_assert(kStoryEnd <= kTableSize, "the story runs past the end of the string tables");

void add_lines(std::vector<TextEntry>& out, Lines at, std::initializer_list<std::string_view> lines) {
    // Checked before anything is appended, so a mismatch throws with out unchanged.
    if (lines.size() != at.count)
        throw std::logic_error("script at " + std::to_string(at.start) + " has " + std::to_string(lines.size()) +
                               " lines, not " + std::to_string(at.count));
    // For kGateExit this runs through 328, 329 and 330.
    std::uint32_t i = at.start;
    for (auto line : lines) out.push_back({static_cast<int>(i++), line});
}

void add_hints(std::vector<TextEntry>& out) {
    add_lines(out, kGateHintJump, {"@01"});
    add_lines(out, kRoadHintClimb, {"@71"});
    add_lines(out, kBellHintPush, {"@31"});
    add_lines(out, kMinesHintBlock, {"@11"});
    add_lines(out, kBridgeHintWeapon, {"@91"});
}

}  // namespace stormrend_oathfall_pc::demo::story
