// English, the first language and the one the others are translated from.
#include "text/strings.hpp"

namespace stormrend_oathfall_pc::demo {

// Creates the table on the first call and hands out the same vector from then on, so a caller may
// keep the reference instead of asking again. Being const, the table needs no locking for reading
// once it is built.
const std::vector<TextEntry>& texts_en() {
    // The other five tables list these same indices, so an entry added or dropped here has to be
    // matched in each of them. The label entries take their index from the kLabel constants, which
    // keeps the six tables in step if a constant's value changes. Neighbouring literals join into
    // one string with nothing put between them, so a piece that breaks in mid-sentence ends in a
    // space, as after "the old" in 114.
    static const std::vector<TextEntry> texts = {
        {0, "Select"},
        {1, "Back"},
        {2, "Back"},
        {3, "Yes"},
        {4, "No"},
        {5, "Continue"},
        {6, "Paused"},
        {7, "Loading"},
        {8, "Level"},
        {9, "Arena"},
        {10, "Health"},
        {11, "Magic"},
        {12, "Orbs"},
        {13, "Hits"},
        {14, "Weapon"},
        {15, "Menu"},
        {16, "Sound"},
        {17, "Language"},
        {18, "Checkpoint"},
        {36, "Select: yes   Back: no"},
        {44, "The storm has a voice. Shall it sing while you play?"},
        {54, "Drowned Gate"},
        {55, "Emberfall Road"},
        {56, "Hollow Bell"},
        {57, "Glass Marsh"},
        {58, "Ironroot Mines"},
        {59, "Stormwatch"},
        {60, "Ashen Library"},
        {61, "Bridge of Oaths"},
        {62, "Riven Spire"},
        {63, "Thunder Crown"},
        {kLabelStart, "Start"},
        {kLabelArena, "Arena"},
        {kLabelOptions, "Options"},
        {kLabelHelp, "Help"},
        {kLabelAbout, "About"},
        {kLabelQuit, "Quit"},
        {kLabelSound, "Sound"},
        {kLabelClearSave, "Clear save"},
        {114,
         "The oath that bound the storm is broken. Rain falls upward around the Riven Spire, and the old "
         "wardens sleep beneath the flood.\n\n"
         "You are Wren Aldermoor, last keeper of the Oathfall blade. Climb from the Drowned Gate to the "
         "Thunder Crown, gather the storm orbs of the fallen, and bind the sky once more.\n"},
        {115,
         "Stormrend: Oathfall\n"
         "Version %\n"
         "\n"
         "A small storm-bound adventure for the desktop.\n"
         "Pictures, music, words and code were all made for this edition.\n"
         "\n"
         "Thank you for playing."},
        {147, "Heart of the Warden"},
        {148, "Spark of the Storm"},
        {151, "Power flows into you..."},
        {158, "Your health grows."},
        {189, "Your magic grows."},
        {234, "On"},
        {235, "Off"},
        {274, "Stormrend: Oathfall"},
        {292,
         "Controls\n"
         "Left, Right: walk\n"
         "Up: jump, climb\n"
         "Down: block, drop from ledges\n"
         "Space: strike\n"
         "Enter: change weapon\n"
         "Esc: pause\n"
         "F11: full screen\n"
         "Strike a staggered foe when the marks appear to finish it."},
    };
    // A reference to the static, not to a temporary, so it stays good after the function returns.
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
