// Italian.
#include "text/strings.hpp"

namespace stormrend_oathfall_pc::demo {

// The table lives in a static inside the function, so it is made on demand and then kept until the
// program ends. Concurrent first callers wait until one of them has finished building it, and then
// all see the complete vector.
const std::vector<TextEntry>& texts_it() {
    // The % in 115 appears at the same spot in the six languages and has to survive a change of
    // wording. The "\n" marks there and in 292 are the line breaks of the text; the way the
    // literals are split in the source adds none. Entries 1 and 2 read alike but are separate
    // indices, so both need an edit. Entry 114 repeats the place names of 54, 62 and 63, and its
    // "sfere" is the word of entry 12.
    static const std::vector<TextEntry> texts = {
        {0, "Scegli"},
        {1, "Indietro"},
        {2, "Indietro"},
        {3, "Sì"},
        {4, "No"},
        {5, "Continua"},
        {6, "Pausa"},
        {7, "Caricamento"},
        {8, "Livello"},
        {9, "Arena"},
        {10, "Salute"},
        {11, "Magia"},
        {12, "Sfere"},
        {13, "Colpi"},
        {14, "Arma"},
        {15, "Menu"},
        {16, "Suono"},
        {17, "Lingua"},
        {18, "Punto di ripresa"},
        {36, "Scegli: sì   Indietro: no"},
        {44, "La tempesta ha una voce. Vuoi che canti mentre giochi?"},
        {54, "Porta sommersa"},
        {55, "Via delle braci"},
        {56, "Campana cava"},
        {57, "Palude di vetro"},
        {58, "Miniere di ferro"},
        {59, "Torre di guardia"},
        {60, "Sala di cenere"},
        {61, "Ponte del patto"},
        {62, "Guglia spezzata"},
        {63, "Corona di tuono"},
        {kLabelStart, "Gioca"},
        {kLabelArena, "Arena"},
        {kLabelOptions, "Opzioni"},
        {kLabelHelp, "Aiuto"},
        {kLabelAbout, "Informazioni"},
        {kLabelQuit, "Esci"},
        {kLabelSound, "Suono"},
        {kLabelClearSave, "Cancella dati"},
        {114,
         "Il giuramento che legava la tempesta è infranto. Intorno alla Guglia spezzata la pioggia cade verso "
         "l'alto, e gli antichi guardiani dormono sotto le acque.\n\n"
         "Sei Wren Aldermoor, ultima custode della lama di Oathfall. Sali dalla Porta sommersa fino alla "
         "Corona di tuono, raccogli le sfere dei caduti e lega di nuovo il cielo.\n"},
        {115,
         "Stormrend: Oathfall\n"
         "Versione %\n"
         "\n"
         "Una piccola avventura nella tempesta, per computer.\n"
         "Immagini, musica, testi e codice sono stati creati per questa edizione.\n"
         "\n"
         "Grazie per aver giocato."},
        {147, "Cuore del guardiano"},
        {148, "Scintilla di tempesta"},
        {151, "Un potere ti attraversa..."},
        {158, "La tua salute cresce."},
        {189, "La tua magia cresce."},
        {234, "sì"},
        {235, "no"},
        {274, "Stormrend: Oathfall"},
        {292,
         "Comandi\n"
         "Sinistra, destra: cammina\n"
         "Su: salta, arrampicati\n"
         "Giù: para, scendi da una sporgenza\n"
         "Spazio: colpisci\n"
         "Invio: cambia arma\n"
         "Esc: pausa\n"
         "F11: schermo intero\n"
         "Colpisci un nemico stordito quando compaiono i segni per finirlo."},
    };
    // Handing back a reference spares the caller a copy of fifty entries.
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
