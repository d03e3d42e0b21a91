// La historia en español.
#include "text/story.hpp"

namespace stormrend_oathfall_pc::demo {

// Builds the Spanish text table once, on first use, and returns it by const reference from then
// on. The lambda lays down the introductions, adds the strings for each spot in the levels with
// add_lines, lets add_hints add to the same vector and returns the result into a static. The ids,
// their sequence and the number of strings per id match story_en(), so the two can be compared
// group by group. Markers such as "*", "!" and "@81" are carried over untouched, while key names,
// place names and quotation marks follow Spanish usage.
const std::vector<TextEntry>& story_es() {
    using namespace story;
    // Nothing is built until this function is first called, so a run that never asks for Spanish
    // does not pay for this table. Should the lambda throw, the static stays uninitialised and the
    // next call tries again.
    static const std::vector<TextEntry> texts = [] {
        // The titles chosen here are the names the later lines must repeat. "Archivo de ceniza",
        // for one, returns in kWatchExit, so calling the place a "biblioteca" in one spot would
        // make it look like another location. The accented letters, "¿" and "¡" stand directly in
        // the literals, so the file must be saved in the encoding the compiler expects.
        std::vector<TextEntry> t = {
            {intro(0),
             "Puerta ahogada\n\nLa noche en que se rompió el juramento, el mar cubrió la vieja puerta. Wren Aldermoor "
             "despierta en la pradera al pie de las ruinas, con la hoja de Oathfall a su lado.\n\nIzquierda y Derecha "
             "para andar."},
            {intro(1),
             "Camino de ascuas\n\nEl camino sube entre colinas donde el rayo incendió los bosques. Enredaderas y viejos "
             "andamios llevan a lo alto de los acantilados."},
            {intro(2),
             "Campana hueca\n\nLa torre de la campana de los guardianes está en silencio, con las salas llenas de "
             "cajas. Muévelas para encontrar el camino hacia arriba."},
            {intro(3),
             "Pantano vítreo\n\nDonde el rayo golpeó el pantano, la arena se volvió vidrio. Las viejas compuertas aún "
             "obedecen a sus palancas y losas."},
            {intro(4),
             "Minas de hierro\n\nLos siervos del Perjuro excavan bajo las colinas en busca de hierro de tormenta. "
             "Saqueadores, fuegos fatuos y gólems vigilan los túneles."},
            {intro(5),
             "Vigía del trueno\n\nLa atalaya de los guardianes se alza entre las nubes. Las piedras de paso del camino "
             "te recuerdan: si caes, vuelves a alzarte en la última que dejaste atrás."},
            {intro(6),
             "Archivo de ceniza\n\nLos guardianes guardaban sus reliquias entre los libros. Registra los estantes: aquí "
             "se esconden orbes, el Corazón del guardián y la Chispa de tormenta."},
            {intro(7),
             "Puente del voto\n\nAquí los guardianes juraron lealtad a la tormenta. La hoja recuerda los poderes que "
             "le dieron."},
            {intro(8),
             "Aguja rota\n\nAlrededor de la aguja rota la lluvia cae hacia arriba. Necesitarás todo lo aprendido para "
             "llegar a su cima."},
            {intro(9),
             "Corona del trueno\n\nEn la cumbre, Caldus el Perjuro lleva la corona que manda sobre la tormenta. Pon fin "
             "a su reinado."},
            {kIntroArena, "Arena\n\nEnemigos sin fin. ¿Cuántos caerán antes de que caigas tú?"},
        };
        // The key names used from here on are Izquierda, Derecha, Arriba, Abajo and Espacio,
        // capitalised to set them apart from ordinary words. In kWatchLook, "Mira arriba" is lower
        // case because it means looking up, not pressing the key.
        add_lines(t, kGateJump, {"Arriba para saltar. Mantén Izquierda o Derecha al saltar para llegar más lejos.",
                                 "El viejo foso está lleno de agua. Sáltalo."});
        add_lines(t, kGateLedge, {"¿Un muro demasiado alto? Salta contra él y tus manos se agarran al borde.",
                                  "Luego Arriba para subir. Abajo para soltarte."});
        add_lines(t, kGateDoubleJump, {"Este muro es aún más alto.", "Salta y pulsa Arriba otra vez en el aire: un segundo brinco."});
        add_lines(t, kGateStrike, {"Un saqueador del Perjuro vigila la puerta.",
                                   "Espacio para golpear. Sigue golpeando para un combo. Mantén Abajo para bloquear."});
        // Speech is set in « », which needs no backslash, unlike the escaped quotes of the English
        // table. The full stop goes after the closing mark. Wren is a woman, so the voice calls
        // her "guardiana", and Caldus does the same in kCrownDuel.
        add_lines(t, kGateExit, {"La Puerta ahogada. Más allá, el Camino de ascuas sube hacia las colinas.",
                                 "Una voz llega desde el agua: «Sigue, guardiana. La tormenta no esperará».", "*"});
        // "Foso" names the place where the chain lies, and kGateJump uses the same word for the
        // flooded pit. English has "ditch" and "pit" there, so the two texts sound closer together
        // in Spanish.
        add_lines(t, kGateChain, {"La cadena de la puerta está en el foso, bajo los pies del saqueador.",
                                  "Derrótalo y pulsa Abajo junto a la cadena para alzar la puerta."});

        add_lines(t, kRoadClimb, {"Las enredaderas cubren el acantilado. Salta hacia ellas y agárrate.",
                                  "Arriba y Abajo para trepar. Arriba, una vez más, para pasar el borde."});
        add_lines(t, kRoadScaffold, {"Viejos andamios suben hasta la cresta.",
                                     "Salta a través de las tablas desde abajo y aterriza sobre ellas."});
        add_lines(t, kRoadDrop, {"El pozo de la mina tiene suelos de tablas.", "Ponte sobre una y pulsa Abajo para atravesarla."});
        add_lines(t, kRoadExit, {"El túnel se abre al valle de la Campana hueca.",
                                 "«La torre de los guardianes sigue en pie», dice la voz. «Súbela».", "*"});

        // "Salta dos veces" shortens the English "jump and jump again". It still means the second
        // leap in the air from kGateDoubleJump, not two separate hops from the ground.
        add_lines(t, kBellPush, {"¡Una caja! Camina contra ella para agarrarla, suelta y vuelve a pulsar hacia ella para empujar.",
                                 "Empújala contra el escalón, súbete y salta dos veces."});
        add_lines(t, kBellPull, {"Esta caja está atascada en la esquina.",
                                 "Agárrala y pulsa en sentido contrario para tirar de ella, piedra a piedra.",
                                 "Luego salta por encima y empújala adonde la necesites."});
        // "Esta" refers to the crate, "la caja", and is feminine for that reason. Replacing the
        // noun with a masculine one would also change "esta" here and "agárrala", "empújala" and
        // similar forms in the two groups above.
        add_lines(t, kBellClimb, {"Las cajas con red se trepan como enredaderas.", "Empuja esta bajo el estante."});
        add_lines(t, kBellExit, {"La campana de los guardianes. No ha sonado desde que se rompió el juramento.",
                                 "Wren la golpea una vez. A lo lejos, al otro lado del pantano, algo responde.", "*"});

        add_lines(t, kMarshLever, {"Una palanca mueve esta compuerta.", "Ponte a su lado y pulsa Abajo para accionarla."});
        // "Losa" is the fixed word for a pressure plate: intro(3) announces it, this line teaches
        // it, and kSpireHalf relies on the player recognising it much later.
        add_lines(t, kMarshPlate, {"Hay una losa de presión en el camino.", "Písala y una puerta se abrirá."});
        add_lines(t, kMarshHighLever, {"La palanca de la siguiente puerta está sobre el montículo de vidrio.",
                                       "Trepa por las enredaderas para alcanzarla."});
        // A warning before the sluice chamber, answered by kMarshAfter once the way is open. It
        // hints at danger without saying what comes, and a translation that named the threat would
        // spoil it.
        add_lines(t, kMarshTrap, {"La sala de compuertas. El suelo parece extraño aquí.", "Prepárate."});
        add_lines(t, kMarshAfter, {"El camino está abierto.", "Tras el pantano se extienden las Minas de hierro."});
        add_lines(t, kMarshExit, {"El pantano queda en silencio a tu espalda.",
                                  "«Los siervos del Perjuro excavan bajo las colinas», advierte la voz.", "*"});

        add_lines(t, kMinesRaiders, {"Saqueadores: rápidos, pero caen pronto.",
                                     "Algunos enemigos vuelven al cabo de un rato. No te detengas."});
        add_lines(t, kMinesSeers, {"Los videntes lanzan luz de tormenta. Al vencerlos dejan orbes de magia.",
                                   "La magia te servirá más adelante."});
        // Three strings for two uses of Abajo: blocking a swing, and seizing a foe at close range.
        // The second is what kCrownDuel later asks for, so "agarrar" should stay the verb in both
        // places.
        add_lines(t, kMinesGolems, {"Los gólems golpean fuerte y aguantan mucho.", "Bloquea con Abajo cuando ataquen.",
                                    "Abajo junto a un enemigo también lo agarra para rematarlo."});
        // The sentence runs across both strings, with the comma at the break. "Siguen en pie" and
        // "te siguen" use the same verb in two senses, remaining and following, so take care when
        // shortening it.
        add_lines(t, kMinesReturn, {"Pasado este umbral, los caídos se levantan,",
                                    "y los que aún siguen en pie te siguen más adentro."});
        add_lines(t, kMinesColossus, {"Un coloso de hierro de tormenta. Nunca deja su sitio.",
                                      "Golpea y retrocede, o agárralo y remátalo."});
        add_lines(t, kMinesExit, {"Por fin, la luz del día.", "Sobre las minas se alza el Vigía del trueno, la torre de los guardianes.", "*"});

        // "Piedra de paso" is the term for a waystone here, in intro(5) and in kSpireEnter.
        // "Déjala atrás" means going past the stone; touching it is not mentioned.
        add_lines(t, kWatchStones, {"En cada rellano hay una piedra de paso.",
                                    "Déjala atrás y, si caes, volverás a alzarte allí."});
        add_lines(t, kWatchLook, {"En algunos lugares la vista se desplaza para mostrar el camino.", "Mira arriba: la subida continúa."});
        add_lines(t, kWatchTop, {"El tejado de la atalaya está cerca.", "Una subida más."});
        add_lines(t, kWatchExit, {"Desde el tejado del Vigía del trueno se ve toda la tierra.",
                                  "A lo lejos, la Aguja rota atraviesa las nubes. Primero, el Archivo de ceniza.", "*"});

        add_lines(t, kLibraryOrbs, {"Entre los libros brillan reservas de orbes.", "Tócalas y los orbes acudirán a ti."});
        add_lines(t, kLibraryHeart, {"Algo brilla en el estante alto: el Corazón del guardián.",
                                     "Te hará más fuerte para siempre."});
        add_lines(t, kLibrarySpark, {"La Chispa de tormenta reposa sobre el atril.", "Tómala y tu magia crecerá."});
        add_lines(t, kLibraryExit, {"Las reliquias de los guardianes ya son tuyas.", "Te espera el Puente del voto.", "*"});

        // "^5" comes before the opening "¡", so the marker remains the very first thing in the
        // string. Placing the exclamation mark first would push it to second place, where the
        // English line does not have it. The same holds for ^6 and ^7 below.
        add_lines(t, kBridgeTempest, {"^5¡La hoja recuerda el Filo de tempestad!",
                                      "Cada golpe corta más hondo, pero bebe tu magia.",
                                      "Toma el orbe de magia y pruébalo con los videntes."});
        add_lines(t, kBridgeBind, {"^6¡La hoja recuerda la Atadura de tormenta!",
                                   "Mantén Espacio para encadenar a los enemigos con rayos. Atados, se tambalean indefensos.",
                                   "Tu magia se agota mientras la mantienes."});
        add_lines(t, kBridgeVolley, {"^7¡La hoja recuerda la Descarga de chispas!",
                                     "Espacio lanza chispas que buscan a cada enemigo a la vista.",
                                     "Hace falta una gran reserva de magia."});
        // "Intro" is the Enter key on a Spanish keyboard and has nothing to do with the intro()
        // ids at the top of the table. The line above it has no exclamation, so "^4" is followed
        // directly by the text.
        add_lines(t, kBridgeChoose, {"^4La hoja vuelve a ser simple acero.",
                                     "Intro recorre sus poderes cuando quieras."});
        add_lines(t, kBridgeExit, {"El puente aguanta. Al otro lado se alza la Aguja rota.",
                                   "La tormenta se enrosca en su cima.", "*"});

        add_lines(t, kSpireEnter, {"La Aguja rota. Todo lo que has aprendido lo necesitarás ahora.",
                                   "Las piedras de paso velan por ti."});
        // "Esta planta" means this floor of the spire. The second line keeps the "quizá" of the
        // English "may be": the raider is there only if the player left him standing.
        add_lines(t, kSpireHalf, {"La puerta de delante obedece a la losa de esta planta.",
                                  "Y el saqueador que dejaste abajo quizá te espere arriba."});
        add_lines(t, kSpireExit, {"La cima de la aguja. Sobre ella, la Corona del trueno.", "Allí espera Caldus.", "*"});

        add_lines(t, kCrownApproach, {"El último paso hacia la corona.", "Una palanca sujeta su puerta."});
        // Caldus's words and the full stop inside « » form the first string, and the bare "!" is
        // the second. It is not a Spanish exclamation, so it takes no opening "¡". The last two
        // strings are one instruction, joined by "y luego".
        add_lines(t, kCrownDuel, {"Caldus: «Así que la última guardiana sube hasta mí. ¡De rodillas!»", "!",
                                  "Wren desvía su golpe. La tormenta aúlla.",
                                  "Es demasiado fuerte para abatirlo. Acércate y pulsa Abajo para agarrarlo,",
                                  "y luego pulsa las teclas que piden las señales."});
        add_lines(t, kCrownBar, {"@81"});
        // Called between the duel and the ending, at the same point as in the other two languages.
        // It works on the vector being built, before the table becomes const.
        add_hints(t);
        // Five strings: four spoken or told lines and the closing "*". "Atada" echoes the Atadura
        // de tormenta from kBridgeBind, as "bound" echoes the Stormbind in English.
        add_lines(t, kCrownEnding, {"La corona se escapa de las manos de Caldus y se hace añicos.",
                                    "La lluvia vuelve a caer hacia la tierra. La tormenta está atada.",
                                    "«El juramento se ha cumplido, guardiana», dice la voz. «Descansa».",
                                    "Gracias por jugar.", "*"});
        // "Él" carries its accent because it means Caldus; without it, the word would be the
        // article.
        add_lines(t, kCrownGate, {"La puerta de la corona obedece a la cadena bajo los pies de Caldus.",
                                  "Mientras él siga en pie, nadie puede tirar de ella."});
        return t;
    }();
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
