// French.
#include "text/strings.hpp"

namespace stormrend_oathfall_pc::demo {

// Builds the French table when it is first asked for, not at program start, so it does not depend
// on the order in which other files' static objects are set up. Calls after the first return the
// same vector.
const std::vector<TextEntry>& texts_fr() {
    // The space before a colon or question mark, as in 36 and 44, is French typography and belongs
    // to the text. The player is addressed as "vous" throughout, so new lines should keep to it.
    // Place names recur inside 114: "Flèche brisée" is entry 62, "Porte noyée" 54 and "Couronne
    // d'orage" 63. The apostrophes need no escape, since the literals are in double quotes.
    static const std::vector<TextEntry> texts = {
        {0, "Choisir"},
        {1, "Retour"},
        {2, "Retour"},
        {3, "Oui"},
        {4, "Non"},
        {5, "Continuer"},
        {6, "Pause"},
        {7, "Chargement"},
        {8, "Niveau"},
        {9, "Arène"},
        {10, "Santé"},
        {11, "Magie"},
        {12, "Orbes"},
        {13, "Coups"},
        {14, "Arme"},
        {15, "Menu"},
        {16, "Son"},
        {17, "Langue"},
        {18, "Point de reprise"},
        {36, "Choisir : oui   Retour : non"},
        {44, "La tempête a une voix. Doit-elle chanter pendant que vous jouez ?"},
        {54, "Porte noyée"},
        {55, "Route des braises"},
        {56, "Cloche creuse"},
        {57, "Marais de verre"},
        {58, "Mines de fer"},
        {59, "Guet des orages"},
        {60, "Salle des cendres"},
        {61, "Pont des serments"},
        {62, "Flèche brisée"},
        {63, "Couronne d'orage"},
        {kLabelStart, "Jouer"},
        {kLabelArena, "Arène"},
        {kLabelOptions, "Options"},
        {kLabelHelp, "Aide"},
        {kLabelAbout, "À propos"},
        {kLabelQuit, "Quitter"},
        {kLabelSound, "Son"},
        {kLabelClearSave, "Effacer"},
        {114,
         "Le serment qui liait la tempête est rompu. La pluie tombe vers le ciel autour de la Flèche brisée, "
         "et les anciens gardiens dorment sous les eaux.\n\n"
         "Vous êtes Wren Aldermoor, dernière gardienne de la lame d'Oathfall. Montez de la Porte noyée "
         "jusqu'à la Couronne d'orage, recueillez les orbes des vaincus et liez de nouveau le ciel.\n"},
        {115,
         "Stormrend: Oathfall\n"
         "Version %\n"
         "\n"
         "Une petite aventure sous l'orage, pour ordinateur.\n"
         "Images, musique, textes et code ont été créés pour cette édition.\n"
         "\n"
         "Merci d'avoir joué."},
        {147, "Cœur du gardien"},
        {148, "Étincelle d'orage"},
        {151, "Une force vous envahit..."},
        {158, "Votre santé augmente."},
        {189, "Votre magie augmente."},
        {234, "activé"},
        {235, "coupé"},
        {274, "Stormrend: Oathfall"},
        {292,
         "Commandes\n"
         "Gauche, droite : marcher\n"
         "Haut : sauter, grimper\n"
         "Bas : parer, descendre d'un rebord\n"
         "Espace : frapper\n"
         "Entrée : changer d'arme\n"
         "Échap : pause\n"
         "F11 : plein écran\n"
         "Frappez un ennemi étourdi quand les marques apparaissent pour l'achever."},
    };
    // Later calls reach this line without touching the initialiser again, so addresses of entries
    // taken earlier remain valid.
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
