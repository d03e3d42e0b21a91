// The story in English, the language the others are translated from.
#include "text/story.hpp"

namespace stormrend_oathfall_pc::demo {

// Builds the English text table on the first call and returns the same const table by reference on
// every later one. A lambda starts a vector with the introductions, then passes it through
// add_lines once per spot in the levels, roughly in the order the player meets them, and through
// add_hints near the end. The finished vector becomes a function-local static, so all callers
// share one copy that lives until the program ends. The Spanish and French tables use the same ids
// in the same sequence, with the same number of strings for each id, so an edit here usually needs
// its match in both.
const std::vector<TextEntry>& story_en() {
    using namespace story;
    // The lambda is called on the spot, so the table can be filled step by step and still end up
    // const. The language runs this initialiser once, even if several threads arrive together.
    // Nothing called inside may call story_en() back, because re-entering a static that is still
    // being initialised is undefined behaviour.
    static const std::vector<TextEntry> texts = [] {
        // Eleven entries to begin with: intro(0) to intro(9) and the arena, which has an id of its
        // own. Each text is a title, a blank line made by "\n\n", then the body. Neighbouring
        // literals are glued together with nothing between them, so a piece that breaks between
        // words must keep its trailing space: without it, "on the " and "meadow" would run
        // together.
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
        // One id takes a braced list, and the comma decides what counts as a separate string. This
        // list has two; drop the comma and the compiler joins both literals into one string
        // without complaint, with no space after "forward.".
        add_lines(t, kGateJump, {"Up jumps. Hold Left or Right while you jump to carry forward.",
                                 "The old pit is full of water. Jump across it."});
        add_lines(t, kGateLedge, {"A wall too high to jump onto? Jump at it and your hands catch the edge.",
                                  "Then press Up to climb over. Down lets go."});
        add_lines(t, kGateDoubleJump, {"This wall is higher still.", "Jump, and press Up again in the air: a second leap."});
        add_lines(t, kGateStrike, {"A raider of the Oathbreaker guards the gate.",
                                   "Space strikes. Keep striking for a combo. Hold Down to block."});
        // The closing "*" is a string of its own, not part of the voice's words. It ends the list
        // of each level exit and of the final ending, and appears nowhere else, so a new sentence
        // for an exit belongs before it.
        add_lines(t, kGateExit, {"The Drowned Gate. Beyond it the Emberfall Road climbs into the hills.",
                                 "A voice drifts from the flood: \"Go on, keeper. The storm will not wait.\"", "*"});
        // Listed after the exit although it tells how to open the gate that leads there. The text
        // follows the level layout: the chain lies under the raider, so he has to be beaten first.
        add_lines(t, kGateChain, {"The gate's chain lies in the ditch, under the raider's feet.",
                                  "Beat him, then press Down beside the chain to raise the gate."});

        add_lines(t, kRoadClimb, {"Vines cover the cliff. Jump at them and hold on.",
                                  "Up and Down climb. At the top, Up once more pulls you over."});
        add_lines(t, kRoadScaffold, {"Old scaffolds lead up to the ridge.",
                                     "Jump up through the planks from below and land on them."});
        add_lines(t, kRoadDrop, {"The mine shaft is floored with planks.", "Stand on one and press Down to drop through it."});
        add_lines(t, kRoadExit, {"The tunnel opens onto the valley of the Hollow Bell.",
                                 "\"The wardens' tower still stands,\" says the voice. \"Climb it.\"", "*"});

        // Leans on two earlier lessons: letting go and pressing again separates holding from
        // pushing, and "jump and jump again" is the second leap taught at kGateDoubleJump.
        add_lines(t, kBellPush, {"A crate! Walk into it to take hold, let go, then press toward it again to push.",
                                 "Push it against the step, climb onto it, then jump and jump again."});
        add_lines(t, kBellPull, {"This crate is stuck in the corner.",
                                 "Take hold and press away from it to pull it out, one stone at a time.",
                                 "Then jump over it and push it where you need it."});
        add_lines(t, kBellClimb, {"Crates with a climbing net can be climbed like vines.", "Push this one under the shelf."});
        add_lines(t, kBellExit, {"The bell of the wardens. It has not rung since the oath broke.",
                                 "Wren strikes it once. Far away, across the marsh, something answers.", "*"});

        add_lines(t, kMarshLever, {"A lever works this sluice gate.", "Stand beside it and press Down to pull it."});
        add_lines(t, kMarshPlate, {"A pressure plate lies in the path.", "Step on it, and a gate opens."});
        add_lines(t, kMarshHighLever, {"The next gate's lever stands on the glass mound.", "Climb the vines to reach it."});
        add_lines(t, kMarshTrap, {"The sluice chamber. The floor looks strange here.", "Stay ready."});
        add_lines(t, kMarshAfter, {"The way is open.", "Beyond the marsh lie the Ironroot Mines."});
        add_lines(t, kMarshExit, {"The marsh falls quiet behind you.",
                                  "\"The Oathbreaker's servants dig under the hills,\" the voice warns.", "*"});

        add_lines(t, kMinesRaiders, {"Raiders: quick, but they fall fast.", "Some foes come back after a while. Keep moving."});
        add_lines(t, kMinesSeers, {"Seers hurl storm light. Defeat them for orbs of magic.", "Magic will serve you later."});
        // Down does several jobs in these texts: it lets go of a ledge, drops through planks,
        // pulls levers and chains, blocks, and seizes a foe standing close. The keys are plain
        // words in the strings, so a changed control means editing every text that names it.
        add_lines(t, kMinesGolems, {"Golems hit hard and take many blows.", "Block with Down when they swing.",
                                    "Down beside a foe also seizes it for a finishing blow."});
        // One sentence split over two strings, which is why the first ends in a comma and the
        // second starts in lower case. Keep the pair together and in this order.
        add_lines(t, kMinesReturn, {"Beyond this threshold the fallen rise again,",
                                    "and those still standing follow you deeper."});
        add_lines(t, kMinesColossus, {"A colossus of storm iron. It never leaves its place.",
                                      "Strike and step back, or seize it and finish it."});
        add_lines(t, kMinesExit, {"Daylight at last.", "Above the mines rises Stormwatch, the wardens' tower.", "*"});

        add_lines(t, kWatchStones, {"Waystones stand on every landing.",
                                    "Pass one, and if you fall you will rise there again."});
        add_lines(t, kWatchLook, {"In some places the view shifts to show the way ahead.", "Look up: the climb goes on."});
        add_lines(t, kWatchTop, {"The roof of the watch is close.", "One more climb."});
        // Level names are typed out here and not taken from the introductions. Renaming the Riven
        // Spire or the Ashen Library means changing the intro title and the lines that mention it.
        add_lines(t, kWatchExit, {"From the roof of Stormwatch the whole land lies open.",
                                  "Far off the Riven Spire pierces the clouds. First, the Ashen Library.", "*"});

        add_lines(t, kLibraryOrbs, {"Orb caches glitter among the books.", "Touch them, and the orbs gather to you."});
        add_lines(t, kLibraryHeart, {"Something glows on the high shelf: the Heart of the Warden.",
                                     "It will make you stronger for good."});
        add_lines(t, kLibrarySpark, {"The Spark of the Storm rests on the lectern.", "Take it, and your magic will grow."});
        add_lines(t, kLibraryExit, {"The wardens' relics are yours now.", "The Bridge of Oaths lies ahead.", "*"});

        // The "^5" is glued to the front of the first string with no space. The three powers carry
        // ^5, ^6 and ^7, and the return to plain steel carries ^4, so a reworded line must keep
        // its own prefix.
        add_lines(t, kBridgeTempest, {"^5The blade remembers the Tempest Edge!",
                                      "Each strike cuts deeper, but drinks your magic.",
                                      "Take the magic orb and try it on the seers."});
        add_lines(t, kBridgeBind, {"^6The blade remembers the Stormbind!",
                                   "Hold Space to chain foes in lightning. Bound foes reel, helpless.",
                                   "Your magic drains while you hold it."});
        add_lines(t, kBridgeVolley, {"^7The blade remembers the Spark Volley!",
                                     "Space looses sparks that seek every foe in sight.", "It takes a deep well of magic."});
        add_lines(t, kBridgeChoose, {"^4The blade is plain steel again.", "Enter cycles through its powers whenever you wish."});
        add_lines(t, kBridgeExit, {"The bridge holds. On its far side the Riven Spire rises.",
                                   "The storm coils around its top.", "*"});

        add_lines(t, kSpireEnter, {"The Riven Spire. Everything you have learned, you will need now.",
                                   "The waystones will keep you."});
        // The second line recalls kMinesReturn, where foes left standing follow the player deeper.
        add_lines(t, kSpireHalf, {"The gate ahead answers to the plate on this floor.",
                                  "And the raider you left below may be waiting above."});
        add_lines(t, kSpireExit, {"The top of the spire. Above it, the Thunder Crown.", "Caldus waits there.", "*"});

        add_lines(t, kCrownApproach, {"The last pass to the crown.", "A lever holds its gate."});
        // Five strings, and their order tells the scene: the taunt, a lone "!", the parried blow,
        // then one instruction split across the last two. The "!" has to stay between the taunt
        // and the parry. Seizing with Down was introduced at kMinesGolems.
        add_lines(t, kCrownDuel, {"Caldus: \"So the last keeper climbs to me. Kneel!\"", "!",
                                  "Wren turns his blow aside. The storm howls.",
                                  "He is too strong to cut down. Get close and press Down to seize him,",
                                  "then press the keys the signs ask for."});
        // A single marker with no words to translate; the Spanish and French tables hold the
        // identical string.
        add_lines(t, kCrownBar, {"@81"});
        // Receives only the vector, so this call passes no language along. Its result is not used,
        // so whatever it contributes has to arrive through t.
        add_hints(t);
        add_lines(t, kCrownEnding, {"The crown slips from Caldus's hands and shatters.",
                                    "The rain falls down again. The storm is bound.",
                                    "\"The oath is kept, keeper,\" says the voice. \"Rest now.\"",
                                    "Thank you for playing.", "*"});
        // Comes after the ending in the list, yet describes the duel: the chain is out of reach
        // while Caldus stands, so the gate waits on his defeat.
        add_lines(t, kCrownGate, {"The crown's gate answers to the chain beneath Caldus's feet.",
                                  "While he stands, no one can pull it."});
        return t;
    }();
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
