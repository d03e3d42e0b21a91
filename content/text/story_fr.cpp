// L'histoire en français.
#include "text/story.hpp"

namespace stormrend_oathfall_pc::demo {

// Builds the French text table on the first call and keeps it in a function-local static, so later
// calls only return a const reference to it. The work happens in a lambda: introductions first,
// then one add_lines call per spot in the levels, with add_hints slotted in before the ending.
// Ids, sequence and string counts are those of story_en(), and the marker strings are the same, so
// only the wording differs. The narration and the control hints address the player as "vous",
// while the voice from the flood says "tu" to Wren.
const std::vector<TextEntry>& story_fr() {
    using namespace story;
    // The result has static lifetime, so references to the table and pointers to its entries stay
    // usable after this function returns. That holds because the vector is const from here on:
    // growing it later could move the entries.
    static const std::vector<TextEntry> texts = [] {
        // French puts a space before ":", "?" and "!", and the texts keep it, as in "se
        // souviennent de vous :". "Cœur" contains the single letter "œ", which Latin-1 does not
        // have, so a font or encoding limited to that set cannot show this introduction or
        // kLibraryHeart.
        std::vector<TextEntry> t = {
            {intro(0),
             "Porte noyée\n\nLa nuit où le serment s'est rompu, la mer a englouti la vieille porte. Wren Aldermoor "
             "s'éveille dans la prairie au pied des ruines, la lame d'Oathfall à son côté.\n\nGauche et Droite pour "
             "marcher."},
            {intro(1),
             "Route des braises\n\nLa route grimpe à travers des collines où la foudre a embrasé les forêts. Des lianes "
             "et de vieux échafaudages mènent en haut des falaises."},
            {intro(2),
             "Cloche creuse\n\nLa tour de la cloche des gardiens est muette, ses salles encombrées de caisses. "
             "Déplacez-les pour trouver le chemin vers le haut."},
            {intro(3),
             "Marais de verre\n\nLà où la foudre a frappé le marais, le sable s'est changé en verre. Les vieilles "
             "vannes obéissent encore à leurs leviers et à leurs dalles."},
            {intro(4),
             "Mines de fer\n\nLes serviteurs du Parjure creusent sous les collines pour trouver le fer d'orage. "
             "Pillards, feux follets et golems gardent les galeries."},
            {intro(5),
             "Guet des orages\n\nLa tour de guet des gardiens s'élève dans les nuages. Les pierres de halte du chemin "
             "se souviennent de vous : si vous tombez, vous vous relevez à la dernière franchie."},
            {intro(6),
             "Salle des cendres\n\nLes gardiens gardaient leurs reliques parmi les livres. Fouillez les rayonnages : "
             "des orbes, le Cœur du gardien et l'Étincelle d'orage y sont cachés."},
            {intro(7),
             "Pont des serments\n\nC'est ici que les gardiens ont prêté serment à la tempête. La lame se souvient des "
             "pouvoirs qu'ils lui ont donnés."},
            {intro(8),
             "Flèche brisée\n\nAutour de la flèche brisée, la pluie tombe vers le ciel. Tout ce que vous avez appris "
             "vous servira pour atteindre son sommet."},
            {intro(9),
             "Couronne d'orage\n\nAu sommet, Caldus le Parjure porte la couronne qui commande à la tempête. Mettez "
             "fin à son règne."},
            {kIntroArena, "Arène\n\nDes ennemis sans fin. Combien en vaincrez-vous avant de tomber ?"},
        };
        // The keys are called Haut, Bas, Gauche, Droite and Espace, with a capital wherever the
        // key is meant. The capital carries meaning in kRoadClimb: "En haut, Haut encore une fois"
        // is first the top of the cliff, then the key.
        add_lines(t, kGateJump, {"Haut pour sauter. Maintenez Gauche ou Droite pendant le saut pour aller plus loin.",
                                 "La vieille fosse est pleine d'eau. Sautez par-dessus."});
        add_lines(t, kGateLedge, {"Un mur trop haut ? Sautez contre lui : vos mains agrippent le rebord.",
                                  "Puis Haut pour vous hisser. Bas pour lâcher prise."});
        add_lines(t, kGateDoubleJump, {"Ce mur est plus haut encore.", "Sautez, puis appuyez de nouveau sur Haut en l'air : un second bond."});
        add_lines(t, kGateStrike, {"Un pillard du Parjure garde la porte.",
                                   "Espace pour frapper. Enchaînez les coups pour un combo. Maintenez Bas pour parer."});
        // The voice speaks inside « » with a space on the inner side of each mark. "Va, gardienne"
        // is the familiar form, so it must not be aligned with the "vous" of the hints around it.
        // The "*" stays outside the quotation as a separate string.
        add_lines(t, kGateExit, {"La Porte noyée. Au-delà, la Route des braises grimpe dans les collines.",
                                 "Une voix monte des eaux : « Va, gardienne. La tempête n'attendra pas. »", "*"});
        add_lines(t, kGateChain, {"La chaîne de la porte est dans le fossé, sous les pieds du pillard.",
                                  "Battez-le, puis appuyez sur Bas près de la chaîne pour lever la porte."});

        add_lines(t, kRoadClimb, {"Des lianes couvrent la falaise. Sautez dessus et accrochez-vous.",
                                  "Haut et Bas pour grimper. En haut, Haut encore une fois pour passer le bord."});
        add_lines(t, kRoadScaffold, {"De vieux échafaudages mènent à la crête.",
                                     "Sautez à travers les planches par en dessous et retombez dessus."});
        add_lines(t, kRoadDrop, {"Le puits de mine est fait de planches.", "Tenez-vous sur l'une d'elles et appuyez sur Bas pour passer au travers."});
        // The words "dit la voix" sit inside the quotation, as French dialogue allows, so one pair
        // of marks covers the whole line. English and Spanish close the quotes before "says the
        // voice" and open them again.
        add_lines(t, kRoadExit, {"Le tunnel débouche sur la vallée de la Cloche creuse.",
                                 "« La tour des gardiens tient encore debout, dit la voix. Grimpe. »", "*"});

        // The longest hint of the crate group, since taking hold, letting go and pushing are three
        // separate steps. "Relâchez" is the step that matters: holding the key down all the way
        // would skip the release the text asks for.
        add_lines(t, kBellPush, {"Une caisse ! Avancez contre elle pour la saisir, relâchez, puis appuyez de nouveau vers elle pour pousser.",
                                 "Poussez-la contre la marche, montez dessus, puis sautez deux fois."});
        add_lines(t, kBellPull, {"Cette caisse est coincée dans le coin.",
                                 "Saisissez-la et appuyez dans l'autre sens pour la tirer, une pierre à la fois.",
                                 "Puis sautez par-dessus et poussez-la là où il faut."});
        // "Celle-ci" stands for "la caisse" and agrees with it. The net marks the crates that can
        // be climbed, and "comme des lianes" refers back to the vines of kRoadClimb.
        add_lines(t, kBellClimb, {"Les caisses couvertes d'un filet se grimpent comme des lianes.", "Poussez celle-ci sous l'étagère."});
        add_lines(t, kBellExit, {"La cloche des gardiens. Elle n'a plus sonné depuis que le serment s'est rompu.",
                                 "Wren la frappe une fois. Au loin, de l'autre côté du marais, quelque chose répond.", "*"});

        add_lines(t, kMarshLever, {"Un levier commande cette vanne.", "Placez-vous à côté et appuyez sur Bas pour le tirer."});
        // "Dalle" is the word for the plate, shared with intro(3) and kSpireHalf. "Vanne" is kept
        // for the sluice gates and "porte" for other gates, so the two should not be swapped.
        add_lines(t, kMarshPlate, {"Une dalle de pression se trouve sur le chemin.", "Marchez dessus, et une porte s'ouvre."});
        add_lines(t, kMarshHighLever, {"Le levier de la porte suivante se dresse sur le tertre de verre.",
                                       "Grimpez aux lianes pour l'atteindre."});
        add_lines(t, kMarshTrap, {"La salle des vannes. Le sol a l'air étrange ici.", "Restez sur vos gardes."});
        add_lines(t, kMarshAfter, {"La voie est libre.", "Au-delà du marais s'étendent les Mines de fer."});
        // The comma follows the closing mark because the sentence goes on with "prévient la voix".
        add_lines(t, kMarshExit, {"Le marais se tait derrière vous.",
                                  "« Les serviteurs du Parjure creusent sous les collines », prévient la voix.", "*"});

        add_lines(t, kMinesRaiders, {"Les pillards : rapides, mais ils tombent vite.",
                                     "Certains ennemis reviennent au bout d'un moment. Ne traînez pas."});
        add_lines(t, kMinesSeers, {"Les voyants lancent la lumière de l'orage. Vaincus, ils laissent des orbes de magie.",
                                   "La magie vous servira plus tard."});
        // Introduces "parer" for blocking and "saisir" for seizing, both on Bas. kMinesColossus
        // and kCrownDuel use "saisir" again without explaining it, so the verb has to match across
        // the three.
        add_lines(t, kMinesGolems, {"Les golems frappent fort et encaissent beaucoup.", "Parez avec Bas quand ils frappent.",
                                    "Bas à côté d'un ennemi permet aussi de le saisir pour l'achever."});
        // A single sentence in two strings, broken after the comma. It tells of two groups: the
        // beaten rise again, and those still standing come along. kSpireHalf depends on the second
        // half.
        add_lines(t, kMinesReturn, {"Passé ce seuil, les vaincus se relèvent,",
                                    "et ceux qui tiennent encore debout vous suivent plus loin."});
        add_lines(t, kMinesColossus, {"Un colosse de fer d'orage. Il ne quitte jamais sa place.",
                                      "Frappez et reculez, ou saisissez-le pour l'achever."});
        add_lines(t, kMinesExit, {"Enfin la lumière du jour.", "Au-dessus des mines se dresse le Guet des orages, la tour des gardiens.", "*"});

        // "Pierre de halte" is the waystone, also in intro(5) and kSpireEnter. "Passez-la" is
        // feminine for "la pierre".
        add_lines(t, kWatchStones, {"Une pierre de halte se dresse sur chaque palier.",
                                    "Passez-la : si vous tombez, vous vous relèverez là."});
        add_lines(t, kWatchLook, {"Par endroits, la vue se déplace pour montrer le chemin.", "Levez les yeux : l'ascension continue."});
        add_lines(t, kWatchTop, {"Le toit du guet est proche.", "Encore une ascension."});
        // The tower is named in full here, "Guet des orages", while kWatchTop says just "guet" in
        // lower case. The last sentence sets the route: the spire is in sight, but the Salle des
        // cendres, intro(6), comes before it.
        add_lines(t, kWatchExit, {"Du toit du Guet des orages, tout le pays s'étend à vos pieds.",
                                  "Au loin, la Flèche brisée perce les nuages. D'abord, la Salle des cendres.", "*"});

        add_lines(t, kLibraryOrbs, {"Des réserves d'orbes scintillent parmi les livres.", "Touchez-les : les orbes viennent à vous."});
        add_lines(t, kLibraryHeart, {"Quelque chose brille sur l'étagère haute : le Cœur du gardien.",
                                     "Il vous rendra plus fort pour de bon."});
        add_lines(t, kLibrarySpark, {"L'Étincelle d'orage repose sur le lutrin.", "Prenez-la : votre magie grandira."});
        add_lines(t, kLibraryExit, {"Les reliques des gardiens sont à vous.", "Le Pont des serments vous attend.", "*"});

        // The prefix touches the article, "^5La", and must not be given a space as French
        // punctuation is. The exclamation mark at the end of the line does take one.
        add_lines(t, kBridgeTempest, {"^5La lame se souvient du Tranchant de tempête !",
                                      "Chaque coup tranche plus profond, mais boit votre magie.",
                                      "Prenez l'orbe de magie et essayez-le sur les voyants."});
        // "Liés" recalls "Lien d'orage", and kCrownEnding says the storm is "liée", so the power
        // and the ending share one word. In the last string, "le" refers to the Lien.
        add_lines(t, kBridgeBind, {"^6La lame se souvient du Lien d'orage !",
                                   "Maintenez Espace pour enchaîner les ennemis dans la foudre. Liés, ils chancellent.",
                                   "Votre magie s'épuise tant que vous le maintenez."});
        add_lines(t, kBridgeVolley, {"^7La lame se souvient de la Salve d'étincelles !",
                                     "Espace lance des étincelles qui cherchent chaque ennemi en vue.",
                                     "Il faut une profonde réserve de magie."});
        // "Entrée" is the Enter key. The powers can be cycled at will, so this line also tells the
        // player that the plain blade is not a loss.
        add_lines(t, kBridgeChoose, {"^4La lame n'est plus que de l'acier.",
                                     "Entrée fait défiler ses pouvoirs quand vous le souhaitez."});
        add_lines(t, kBridgeExit, {"Le pont tient bon. De l'autre côté s'élève la Flèche brisée.",
                                   "La tempête s'enroule autour de son sommet.", "*"});

        add_lines(t, kSpireEnter, {"La Flèche brisée. Tout ce que vous avez appris, il vous le faudra maintenant.",
                                   "Les pierres de halte veillent sur vous."});
        add_lines(t, kSpireHalf, {"La porte plus loin obéit à la dalle de cet étage.",
                                  "Et le pillard laissé en bas vous attend peut-être plus haut."});
        add_lines(t, kSpireExit, {"Le sommet de la flèche. Au-dessus, la Couronne d'orage.", "Caldus y attend.", "*"});

        add_lines(t, kCrownApproach, {"Le dernier col avant la couronne.", "Un levier retient sa porte."});
        // Of the five strings, the second is a bare "!" and not French punctuation: it has no
        // space and no sentence of its own. Joining it to the taunt before it would leave four
        // strings where the other languages have five.
        add_lines(t, kCrownDuel, {"Caldus : « Ainsi la dernière gardienne monte jusqu'à moi. À genoux ! »", "!",
                                  "Wren détourne son coup. La tempête hurle.",
                                  "Il est trop fort pour être abattu. Approchez et appuyez sur Bas pour le saisir,",
                                  "puis pressez les touches que demandent les signes."});
        // Identical in each language, down to the character; the string contains nothing to
        // translate.
        add_lines(t, kCrownBar, {"@81"});
        // The call passes t alone, as in the other tables, and must come before the return, while
        // the vector can still be changed.
        add_hints(t);
        // "Repose-toi" keeps the voice's familiar form to the end, and the thanks that follow are
        // the game speaking to the player. The final "*" comes after the thanks, as the fifth
        // string.
        add_lines(t, kCrownEnding, {"La couronne glisse des mains de Caldus et se brise.",
                                    "La pluie retombe vers la terre. La tempête est liée.",
                                    "« Le serment est tenu, gardienne, dit la voix. Repose-toi. »",
                                    "Merci d'avoir joué.", "*"});
        // "La tirer" refers to the chain, not the gate, though both are feminine. Caldus stands on
        // it, so this hint belongs to the duel even though it follows the ending here.
        add_lines(t, kCrownGate, {"La porte de la couronne obéit à la chaîne sous les pieds de Caldus.",
                                  "Tant qu'il est debout, nul ne peut la tirer."});
        return t;
    }();
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
