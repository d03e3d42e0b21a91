// The story in English, the language the others are translated from.
#include "text/story.hpp"

namespace stormrend_oathfall_pc::demo {

const std::vector<TextEntry>& story_en() {
    using namespace story;
    static const std::vector<TextEntry> texts = [] {
        std::vector<TextEntry> t = {
            {intro(0),
             "Drowned Gate\n\nThe night the oath broke, the sea rose over the old gate. Wren Aldermoor wakes on the "
             "meadow below the ruins, the Oathfall blade at her side.\n\nLeft and Right walk."},
            {intro(1),
             "Emberfall Road\n\nThe road climbs through hills where the lightning set the forests burning. Vines and old "
             "scaffolds lead up the cliffs."},
            {intro(2),
             "Hollow Bell\n\nThe bell tower of the wardens stands silent, its halls stacked with cargo. Move the crates "
             "to find the way up."},
            {intro(3),
             "Glass Marsh\n\nWhere lightning struck the marsh, the sand turned to glass. The old sluice gates still "
             "answer to their levers and plates."},
            {intro(4),
             "Ironroot Mines\n\nThe Oathbreaker's servants dig beneath the hills for storm iron. Raiders, wisps and "
             "golems guard the tunnels."},
            {intro(5),
             "Stormwatch\n\nThe wardens' watchtower rises into the clouds. The waystones along the climb remember you: "
             "fall, and you rise again at the last one you passed."},
            {intro(6),
             "Ashen Library\n\nThe wardens kept their relics among the books. Search the shelves: orbs, the Heart of the "
             "Warden and the Spark of the Storm lie hidden here."},
            {intro(7),
             "Bridge of Oaths\n\nHere the wardens swore their oath to the storm. The blade remembers the powers they "
             "gave it."},
            {intro(8),
             "Riven Spire\n\nRain falls upward around the broken spire. Everything you have learned will be needed to "
             "reach its top."},
            {intro(9),
             "Thunder Crown\n\nOn the peak, Caldus the Oathbreaker wears the crown that commands the storm. End his "
             "reign."},
            {kIntroArena, "Arena\n\nFoes without end. How many will fall before you do?"},
        };
        add_lines(t, kGateJump, {"Up jumps. Hold Left or Right while you jump to carry forward.",
                                 "The old pit is full of water. Jump across it."});
        add_lines(t, kGateLedge, {"A wall too high to jump onto? Jump at it and your hands catch the edge.",
                                  "Then press Up to climb over. Down lets go."});
        add_lines(t, kGateDoubleJump, {"This wall is higher still.", "Jump, and press Up again in the air: a second leap."});
        add_lines(t, kGateStrike, {"A raider of the Oathbreaker guards the gate.",
                                   "Space strikes. Keep striking for a combo. Hold Down to block."});
        add_lines(t, kGateExit, {"The Drowned Gate. Beyond it the Emberfall Road climbs into the hills.",
                                 "A voice drifts from the flood: \"Go on, keeper. The storm will not wait.\"", "*"});
        return t;
    }();
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
