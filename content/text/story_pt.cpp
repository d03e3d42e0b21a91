#include "text/story.hpp"

namespace stormrend_oathfall_pc::demo {

const std::vector<TextEntry>& story_pt() {
    static const std::vector<TextEntry> texts;
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
