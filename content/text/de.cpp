// German.
#include "text/strings.hpp"

namespace stormrend_oathfall_pc::demo {

// The vector is a function-local static, so the first call builds it and later calls return the
// same object. C++ guarantees that this happens once, even when several threads make the first
// call together. The string literals last for the whole run.
const std::vector<TextEntry>& texts_de() {
    // Entries carry their own index because the numbering has gaps: the entry for 36 follows 18
    // and sits at position 19, so texts[36] would give something else. Entries 54 to 63 are the
    // level names, 54 plus the level's number, and the German intros repeat them as titles: 57 and
    // intro(3) both say "Glassumpf". Rename a place in both, and in 114, which mentions three of
    // them in inflected form.
    static const std::vector<TextEntry> texts = {
        {0, "Wählen"},
        {1, "Zurück"},
        {2, "Zurück"},
        {3, "Ja"},
        {4, "Nein"},
        {5, "Weiter"},
        {6, "Pause"},
        {7, "Lädt"},
        {8, "Stufe"},
        {9, "Arena"},
        {10, "Leben"},
        {11, "Magie"},
        {12, "Kugeln"},
        {13, "Treffer"},
        {14, "Waffe"},
        {15, "Menü"},
        {16, "Ton"},
        {17, "Sprache"},
        {18, "Rastpunkt"},
        {36, "Wählen: ja   Zurück: nein"},
        {44, "Der Sturm hat eine Stimme. Soll er singen, während du spielst?"},
        {54, "Versunkenes Tor"},
        {55, "Glutstraße"},
        {56, "Hohle Glocke"},
        {57, "Glassumpf"},
        {58, "Eisenwurzel"},
        {59, "Sturmwacht"},
        {60, "Aschearchiv"},
        {61, "Brücke der Eide"},
        {62, "Der Spaltturm"},
        {63, "Donnerkrone"},
        {kLabelStart, "Spielen"},
        {kLabelArena, "Arena"},
        {kLabelOptions, "Optionen"},
        {kLabelHelp, "Hilfe"},
        {kLabelAbout, "Über"},
        {kLabelQuit, "Beenden"},
        {kLabelSound, "Ton"},
        {kLabelClearSave, "Stand löschen"},
        {114,
         "Der Eid, der den Sturm band, ist gebrochen. Um den Spaltturm fällt der Regen nach oben, und die "
         "alten Wächter schlafen unter der Flut.\n\n"
         "Du bist Wren Aldermoor, die letzte Hüterin der Oathfall-Klinge. Steig vom Versunkenen Tor bis zur "
         "Donnerkrone, sammle die Sturmkugeln der Gefallenen und binde den Himmel aufs Neue.\n"},
        {115,
         "Stormrend: Oathfall\n"
         "Version %\n"
         "\n"
         "Ein kleines Abenteuer im Sturm, für den Rechner.\n"
         "Bilder, Musik, Texte und Code entstanden eigens für diese Ausgabe.\n"
         "\n"
         "Danke fürs Spielen."},
        {147, "Herz des Wächters"},
        {148, "Funke des Sturms"},
        {151, "Kraft durchströmt dich..."},
        {158, "Dein Leben wächst."},
        {189, "Deine Magie wächst."},
        {234, "an"},
        {235, "aus"},
        {274, "Stormrend: Oathfall"},
        {292,
         "Steuerung\n"
         "Links, Rechts: gehen\n"
         "Hoch: springen, klettern\n"
         "Runter: blocken, von Kanten fallen\n"
         "Leertaste: zuschlagen\n"
         "Eingabe: Waffe wechseln\n"
         "Esc: Pause\n"
         "F11: Vollbild\n"
         "Triff einen taumelnden Gegner, sobald die Zeichen erscheinen, um ihn zu erledigen."},
    };
    // Returned by reference, so nothing is copied; the vector stays valid until static objects are
    // destroyed at exit.
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
