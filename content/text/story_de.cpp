// Die Geschichte auf Deutsch.
#include "text/story.hpp"

namespace stormrend_oathfall_pc::demo {

// Collects the level intros and scripts in German on the first call, then returns the same vector.
// If add_lines throws on a wrong line count, the static stays uninitialised: the exception reaches
// the caller, and the next call starts over.
const std::vector<TextEntry>& story_de() {
    using namespace story;
    // The lambda is called on the spot, which lets the table be put together in steps and still
    // end up const.
    static const std::vector<TextEntry> texts = [] {
        // The intros take 300 to 309 by level number, and the arena's takes 310. Each opens with
        // its title and a blank line; the titles match entries 54 to 63 of texts_de, so intro(5),
        // index 305, and entry 59 both read "Sturmwacht".
        std::vector<TextEntry> t = {
            {intro(0),
             "Versunkenes Tor\n\nIn der Nacht, als der Eid brach, stieg das Meer über das alte Tor. Wren Aldermoor "
             "erwacht auf der Wiese unter den Ruinen, die Oathfall-Klinge an ihrer Seite.\n\nLinks und Rechts: gehen."},
            {intro(1),
             "Glutstraße\n\nDie Straße steigt durch Hügel, deren Wälder der Blitz in Brand gesteckt hat. Ranken und "
             "alte Gerüste führen die Klippen hinauf."},
            {intro(2),
             "Hohle Glocke\n\nDer Glockenturm der Wächter schweigt, seine Hallen sind voller Kisten. Verschiebe sie, um "
             "den Weg nach oben zu finden."},
            {intro(3),
             "Glassumpf\n\nWo der Blitz in den Sumpf schlug, wurde der Sand zu Glas. Die alten Schleusentore gehorchen "
             "noch ihren Hebeln und Platten."},
            {intro(4),
             "Eisenwurzel\n\nDie Diener des Eidbrechers graben unter den Hügeln nach Sturmeisen. Plünderer, Irrlichter "
             "und Golems bewachen die Stollen."},
            {intro(5),
             "Sturmwacht\n\nDer Wachturm der Wächter ragt in die Wolken. Die Wegsteine am Aufstieg merken sich dich: "
             "Fällst du, stehst du am zuletzt passierten wieder auf."},
            {intro(6),
             "Aschearchiv\n\nDie Wächter verwahrten ihre Reliquien zwischen den Büchern. Durchsuche die Regale: Kugeln, "
             "das Herz des Wächters und der Funke des Sturms liegen hier verborgen."},
            {intro(7),
             "Brücke der Eide\n\nHier schworen die Wächter dem Sturm ihren Eid. Die Klinge erinnert sich an die Kräfte, "
             "die sie ihr gaben."},
            {intro(8),
             "Der Spaltturm\n\nUm den gespaltenen Turm fällt der Regen nach oben. Alles, was du gelernt hast, brauchst "
             "du, um seine Spitze zu erreichen."},
            {intro(9),
             "Donnerkrone\n\nAuf dem Gipfel trägt Caldus der Eidbrecher die Krone, die dem Sturm gebietet. Beende "
             "seine Herrschaft."},
            {kIntroArena, "Arena\n\nGegner ohne Ende. Wie viele fallen, bevor du fällst?"},
        };
        // Fills 320 and 321. The count is of strings, not source lines: a missing comma would join
        // the two literals into one, and add_lines would throw.
        add_lines(t, kGateJump, {"Hoch: springen. Halte beim Sprung Links oder Rechts, um weiter zu kommen.",
                                 "Die alte Grube ist voll Wasser. Spring hinüber."});
        add_lines(t, kGateLedge, {"Eine Mauer zu hoch zum Hinaufspringen? Spring dagegen, und deine Hände packen die Kante.",
                                  "Dann Hoch, um dich hinaufzuziehen. Runter lässt los."});
        // Lands at 324 and 325, right after the ledge script's 322 and 323.
        add_lines(t, kGateDoubleJump, {"Diese Mauer ist noch höher.", "Spring und drücke in der Luft noch einmal Hoch: ein zweiter Satz."});
        add_lines(t, kGateStrike, {"Ein Plünderer des Eidbrechers bewacht das Tor.",
                                   "Leertaste: zuschlagen. Schlag weiter für eine Kombo. Halte Runter zum Blocken."});
        // The bare "*" comes last, at 330, because it ends the level; text placed behind it would
        // come after the level is complete. The German quotation marks are characters of their own
        // and do not close the literal.
        add_lines(t, kGateExit, {"Das Versunkene Tor. Dahinter steigt die Glutstraße in die Hügel.",
                                 "Eine Stimme weht aus der Flut: „Geh weiter, Hüterin. Der Sturm wartet nicht.“", "*"});
        // Starts at 332, not 331: that index belongs to kGateHintJump, which add_hints fills
        // further down.
        add_lines(t, kGateChain, {"Die Kette des Tors liegt im Graben, unter den Füßen des Plünderers.",
                                  "Besiege ihn und drücke dann neben der Kette Runter, um das Tor zu heben."});

        add_lines(t, kRoadClimb, {"Ranken bedecken die Klippe. Spring hinein und halte dich fest.",
                                  "Hoch und Runter: klettern. Oben zieht dich ein weiteres Hoch hinüber."});
        add_lines(t, kRoadScaffold, {"Alte Gerüste führen zum Grat hinauf.",
                                     "Spring von unten durch die Bretter und lande auf ihnen."});
        add_lines(t, kRoadDrop, {"Der Minenschacht ist mit Brettern ausgelegt.", "Stell dich auf eines und drücke Runter, um hindurchzufallen."});
        // Takes 350 to 352, leaving 353 for the climbing hint.
        add_lines(t, kRoadExit, {"Der Tunnel öffnet sich zum Tal der Hohlen Glocke.",
                                 "„Der Turm der Wächter steht noch“, sagt die Stimme. „Steig hinauf.“", "*"});

        add_lines(t, kBellPush, {"Eine Kiste! Geh dagegen, um sie zu packen, lass los und drücke dann wieder zu ihr hin, um sie zu schieben.",
                                 "Schieb sie an die Stufe, steig hinauf und spring dann zweimal."});
        // Three lines, 370 to 372, directly followed by kBellClimb at 373. A fourth line would
        // need a higher count in story.hpp and new offsets for the scripts after it, or two
        // scripts would claim the same index.
        add_lines(t, kBellPull, {"Diese Kiste klemmt in der Ecke.",
                                 "Pack sie und drücke von ihr weg, um sie herauszuziehen, Stein um Stein.",
                                 "Dann spring über sie und schieb sie, wohin du sie brauchst."});
        add_lines(t, kBellClimb, {"Kisten mit Kletternetz lassen sich wie Ranken erklimmen.", "Schieb diese unter das Regal."});
        // Ends at 377; the pushing hint has 378.
        add_lines(t, kBellExit, {"Die Glocke der Wächter. Seit der Eid brach, hat sie nicht geläutet.",
                                 "Wren schlägt sie einmal an. Weit hinter dem Sumpf antwortet etwas.", "*"});

        add_lines(t, kMarshLever, {"Ein Hebel bedient dieses Schleusentor.", "Stell dich daneben und drücke Runter, um ihn zu ziehen."});
        add_lines(t, kMarshPlate, {"Eine Druckplatte liegt im Weg.", "Tritt darauf, und ein Tor öffnet sich."});
        add_lines(t, kMarshHighLever, {"Der Hebel des nächsten Tors steht auf dem Glashügel.", "Klettere die Ranken hinauf."});
        add_lines(t, kMarshTrap, {"Die Schleusenkammer. Der Boden sieht hier seltsam aus.", "Sei bereit."});
        add_lines(t, kMarshAfter, {"Der Weg ist frei.", "Hinter dem Sumpf liegen die Minen von Eisenwurzel."});
        // Closes level 3 at 404. The block runs on to 415, so there is room for more lines before
        // level 4 starts at 416.
        add_lines(t, kMarshExit, {"Hinter dir wird der Sumpf still.",
                                  "„Die Diener des Eidbrechers graben unter den Hügeln“, warnt die Stimme.", "*"});

        add_lines(t, kMinesRaiders, {"Plünderer: schnell, aber sie fallen rasch.",
                                     "Manche Gegner kommen nach einer Weile zurück. Bleib in Bewegung."});
        add_lines(t, kMinesSeers, {"Seher schleudern Sturmlicht. Besiegt hinterlassen sie Kugeln voller Magie.",
                                   "Die Magie wird dir später dienen."});
        // Three lines again, 420 to 422, so kMinesReturn begins at offset 7.
        add_lines(t, kMinesGolems, {"Golems schlagen hart zu und halten viel aus.", "Blocke mit Runter, wenn sie ausholen.",
                                    "Runter neben einem Gegner packt ihn auch für einen Gnadenstoß."});
        // One sentence runs across both strings, so they have to stay in this order.
        add_lines(t, kMinesReturn, {"Hinter dieser Schwelle erheben sich die Gefallenen wieder,",
                                    "und wer noch steht, folgt dir in die Tiefe."});
        add_lines(t, kMinesColossus, {"Ein Koloss aus Sturmeisen. Er verlässt nie seinen Platz.",
                                      "Schlag zu und weich zurück, oder pack ihn und erledige ihn."});
        // Occupies 427 to 429, with the blocking hint behind it at 430.
        add_lines(t, kMinesExit, {"Endlich Tageslicht.", "Über den Minen erhebt sich die Sturmwacht, der Turm der Wächter.", "*"});

        // Describes the same rule as the intro of level 5, so a change to how waystones work
        // affects both texts.
        add_lines(t, kWatchStones, {"Auf jedem Absatz steht ein Wegstein.",
                                    "Geh an einem vorbei, und wenn du fällst, stehst du dort wieder auf."});
        add_lines(t, kWatchLook, {"An manchen Stellen verschiebt sich die Sicht und zeigt den Weg.", "Schau nach oben: Der Aufstieg geht weiter."});
        add_lines(t, kWatchTop, {"Das Dach der Wacht ist nah.", "Noch ein Aufstieg."});
        add_lines(t, kWatchExit, {"Vom Dach der Sturmwacht liegt das ganze Land offen.",
                                  "In der Ferne durchbohrt der Spaltturm die Wolken. Zuerst aber das Aschearchiv.", "*"});

        add_lines(t, kLibraryOrbs, {"Zwischen den Büchern glitzern Kugelhorte.", "Berühre sie, und die Kugeln strömen zu dir."});
        // The relic's name is that of entry 147 in texts_de; the one in the next script is entry
        // 148. Keep the wording the same in both places.
        add_lines(t, kLibraryHeart, {"Auf dem hohen Regal leuchtet etwas: das Herz des Wächters.",
                                     "Es macht dich für immer stärker."});
        add_lines(t, kLibrarySpark, {"Der Funke des Sturms ruht auf dem Lesepult.", "Nimm ihn, und deine Magie wächst."});
        add_lines(t, kLibraryExit, {"Die Reliquien der Wächter gehören nun dir.", "Vor dir liegt die Brücke der Eide.", "*"});

        // The weapon prefix belongs at the very start of the script's first line, with the text
        // following straight after the digit. The other two lines carry none, since the mode is
        // handed over once.
        add_lines(t, kBridgeTempest, {"^5Die Klinge erinnert sich an die Sturmschneide!",
                                      "Jeder Hieb schneidet tiefer, doch er trinkt deine Magie.",
                                      "Nimm die Magiekugel und versuch es an den Sehern."});
        add_lines(t, kBridgeBind, {"^6Die Klinge erinnert sich an die Sturmfessel!",
                                   "Halte die Leertaste, um Gegner in Blitze zu legen. Gefesselt taumeln sie hilflos.",
                                   "Deine Magie schwindet, solange du sie hältst."});
        add_lines(t, kBridgeVolley, {"^7Die Klinge erinnert sich an die Funkensalve!",
                                     "Die Leertaste schickt Funken aus, die jeden Gegner in Sicht suchen.",
                                     "Dafür braucht es einen tiefen Vorrat an Magie."});
        // After modes 1, 2 and 3 in the scripts above, ^4 puts the blade back to mode 0 before the
        // player is told how to switch.
        add_lines(t, kBridgeChoose, {"^4Die Klinge ist wieder blanker Stahl.",
                                     "Mit Eingabe wechselst du ihre Kräfte, wann immer du willst."});
        // Runs from 499 to 501; 502 is the weapon hint's.
        add_lines(t, kBridgeExit, {"Die Brücke hält. Auf der anderen Seite erhebt sich der Spaltturm.",
                                   "Der Sturm windet sich um seine Spitze.", "*"});

        add_lines(t, kSpireEnter, {"Der Spaltturm. Alles, was du gelernt hast, brauchst du jetzt.",
                                   "Die Wegsteine wachen über dich."});
        // At 514 and 515, between the entry script and the exit script that starts at 516.
        add_lines(t, kSpireHalf, {"Das Tor vor dir gehorcht der Platte auf dieser Ebene.",
                                  "Und der Plünderer, den du unten gelassen hast, wartet vielleicht oben."});
        add_lines(t, kSpireExit, {"Die Spitze des Turms. Darüber die Donnerkrone.", "Dort wartet Caldus.", "*"});

        add_lines(t, kCrownApproach, {"Der letzte Pass zur Krone.", "Ein Hebel hält sein Tor."});
        // Fills 538 to 542. The "!" stands second so that the duel plays after Caldus has spoken
        // and before the line about Wren's parry, with his words still on screen. The last two
        // strings form one sentence.
        add_lines(t, kCrownDuel, {"Caldus: „So steigt die letzte Hüterin zu mir herauf. Knie nieder!“", "!",
                                  "Wren lenkt seinen Hieb ab. Der Sturm heult.",
                                  "Er ist zu stark, um ihn niederzustrecken. Geh nah heran und drücke Runter, um ihn zu packen,",
                                  "dann drücke die Tasten, die die Zeichen verlangen."});
        add_lines(t, kCrownBar, {"@81"});
        // Adds 331, 353, 378, 430 and 502 after 543, so the vector is not sorted by index. Readers
        // have to go by the number stored in each entry, not by its position.
        add_hints(t);
        // The last level's closing script, 544 to 548, also ends in "*".
        add_lines(t, kCrownEnding, {"Die Krone gleitet Caldus aus den Händen und zerspringt.",
                                    "Der Regen fällt wieder zur Erde. Der Sturm ist gebunden.",
                                    "„Der Eid ist gehalten, Hüterin“, sagt die Stimme. „Ruh dich aus.“",
                                    "Danke fürs Spielen.", "*"});
        // Uses 549 and 550, the highest indices filled here and below the 560 of kStoryEnd.
        add_lines(t, kCrownGate, {"Das Tor der Krone gehorcht der Kette unter Caldus' Füßen.",
                                  "Solange er steht, kann niemand sie ziehen."});
        // The local vector is moved or built in place into the static, so its entries are not
        // copied.
        return t;
    }();
    // Refers to the static, so it stays valid for later use by the caller.
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
