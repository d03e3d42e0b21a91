// La storia in italiano.
#include "text/story.hpp"

namespace stormrend_oathfall_pc::demo {

// Supplies the Italian story: the introductions and the scripted lines of the levels, as pairs of
// table index and text. The vector is filled on the first call, and later calls return a reference
// to that same object, so callers share one read-only copy. language_table() picks this function
// for language index 4 and copies each text into the slot its index names, so the order of the
// entries carries no meaning. Inside one add_lines() list the order does matter, because the
// strings there follow on from each other.
const std::vector<TextEntry>& story_it() {
    using namespace story;
    // The lambda gives the entries a modifiable vector while they are gathered and leaves a const
    // one behind. C++ runs this initialiser once even if several threads arrive together; should
    // it throw, the static stays uninitialised and the next call tries again.
    static const std::vector<TextEntry> texts = [] {
        // Neighbouring literals join without a separator, so the space before a closing quote
        // belongs to the text: without it "Wren " and "Aldermoor" would run together. The first
        // \n\n parts the title from the body; intro(0) has a second one before its control hint.
        // TextEntry keeps only a view, which is enough because literals live as long as the
        // program.
        std::vector<TextEntry> t = {
            {intro(0),
             "Porta sommersa\n\nLa notte in cui il giuramento si infranse, il mare sommerse la vecchia porta. Wren "
             "Aldermoor si sveglia sul prato ai piedi delle rovine, con la lama di Oathfall al fianco.\n\nSinistra e "
             "Destra per camminare."},
            {intro(1),
             "Via delle braci\n\nLa strada sale tra colline dove il fulmine ha incendiato i boschi. Rampicanti e vecchie "
             "impalcature portano in cima alle scogliere."},
            {intro(2),
             "Campana cava\n\nLa torre campanaria dei guardiani tace, le sue sale piene di casse. Spostale per trovare "
             "la via verso l'alto."},
            {intro(3),
             "Palude di vetro\n\nDove il fulmine colpì la palude, la sabbia divenne vetro. Le vecchie chiuse obbediscono "
             "ancora alle loro leve e piastre."},
            {intro(4),
             "Miniere di ferro\n\nI servi dello Spergiuro scavano sotto le colline in cerca di ferro di tempesta. "
             "Predoni, fuochi fatui e golem sorvegliano le gallerie."},
            {intro(5),
             "Torre di guardia\n\nLa torre dei guardiani si alza tra le nuvole. Le pietre di sosta lungo la salita si "
             "ricordano di te: se cadi, ti rialzi all'ultima che hai superato."},
            {intro(6),
             "Sala di cenere\n\nI guardiani custodivano le loro reliquie tra i libri. Fruga negli scaffali: qui si "
             "nascondono sfere, il Cuore del guardiano e la Scintilla di tempesta."},
            {intro(7),
             "Ponte del patto\n\nQui i guardiani giurarono fedeltà alla tempesta. La lama ricorda i poteri che le "
             "diedero."},
            {intro(8),
             "Guglia spezzata\n\nIntorno alla guglia spezzata la pioggia cade verso l'alto. Ti servirà tutto ciò che "
             "hai imparato per raggiungerne la cima."},
            {intro(9),
             "Corona di tuono\n\nSulla vetta, Caldus lo Spergiuro porta la corona che comanda la tempesta. Poni fine "
             "al suo regno."},
            {kIntroArena, "Arena\n\nNemici senza fine. Quanti ne cadranno prima di te?"},
        };
        add_lines(t, kGateJump, {"Su per saltare. Tieni Sinistra o Destra mentre salti per andare più lontano.",
                                 "La vecchia fossa è piena d'acqua. Saltala."});
        add_lines(t, kGateLedge, {"Un muro troppo alto? Saltaci contro e le tue mani afferrano il bordo.",
                                  "Poi Su per issarti. Giù per lasciare la presa."});
        // The second jump is explained here and then taken as known: kBellPush tells the player to
        // climb a crate and jump twice without naming the key again.
        add_lines(t, kGateDoubleJump, {"Questo muro è ancora più alto.", "Salta e premi di nuovo Su in aria: un secondo balzo."});
        // Giù means block here, after meaning let go in kGateLedge. Later texts give the same key
        // more jobs: pulling a chain or lever, dropping through planks, grabbing an enemy. Its
        // name is written out in each literal, so renaming the key means editing them all.
        add_lines(t, kGateStrike, {"Un predone dello Spergiuro sorveglia la porta.",
                                   "Spazio per colpire. Continua a colpire per una combo. Tieni Giù per parare."});
        // A lone "*" closes this list. In this function it ends the nine lists whose constant ends
        // in Exit, and kCrownEnding, and no others. It is a string of its own, to be carried over
        // unchanged when the wording is edited.
        add_lines(t, kGateExit, {"La Porta sommersa. Oltre, la Via delle braci sale verso le colline.",
                                 "Una voce sale dall'acqua: «Va', custode. La tempesta non aspetterà».", "*"});
        // The two steps have a fixed order: the raider stands over the chain, so he must fall
        // before Giù can pull it.
        add_lines(t, kGateChain, {"La catena della porta è nel fossato, sotto i piedi del predone.",
                                  "Sconfiggilo, poi premi Giù accanto alla catena per alzare la porta."});

        // Rampicanti is the word that kBellClimb and kMarshHighLever fall back on when they ask
        // the player to climb, so a different term here has to be changed there too.
        add_lines(t, kRoadClimb, {"I rampicanti coprono la scogliera. Saltaci sopra e tieniti forte.",
                                  "Su e Giù per arrampicarti. In cima, ancora Su per superare il bordo."});
        add_lines(t, kRoadScaffold, {"Vecchie impalcature salgono fino al crinale.",
                                     "Salta attraverso le assi da sotto e atterraci sopra."});
        add_lines(t, kRoadDrop, {"Il pozzo della miniera ha pavimenti di assi.", "Mettiti su una e premi Giù per attraversarla."});
        add_lines(t, kRoadExit, {"Il tunnel si apre sulla valle della Campana cava.",
                                 "«La torre dei guardiani è ancora in piedi», dice la voce. «Scalala».", "*"});

        add_lines(t, kBellPush, {"Una cassa! Cammina contro di lei per afferrarla, lascia e premi di nuovo verso di lei per spingere.",
                                 "Spingila contro il gradino, salici sopra e salta due volte."});
        // Builds on the grip from kBellPush, where walking into a crate seizes it and a second
        // press pushes it. Here the press goes the other way and moves the crate one stone at a
        // time, so freeing it by two stones takes two pulls.
        add_lines(t, kBellPull, {"Questa cassa è incastrata nell'angolo.",
                                 "Afferrala e premi nella direzione opposta per tirarla fuori, una pietra alla volta.",
                                 "Poi saltala e spingila dove ti serve."});
        add_lines(t, kBellClimb, {"Le casse con la rete si scalano come rampicanti.", "Spingi questa sotto lo scaffale."});
        add_lines(t, kBellExit, {"La campana dei guardiani. Non suona da quando il giuramento si è infranto.",
                                 "Wren la colpisce una volta. Lontano, oltre la palude, qualcosa risponde.", "*"});

        add_lines(t, kMarshLever, {"Una leva aziona questa chiusa.", "Mettiti accanto e premi Giù per tirarla."});
        add_lines(t, kMarshPlate, {"Sul sentiero c'è una piastra a pressione.", "Calpestala e una porta si aprirà."});
        add_lines(t, kMarshHighLever, {"La leva della porta successiva è sul cumulo di vetro.",
                                       "Arrampicati sui rampicanti per raggiungerla."});
        // Warns that something is about to happen without saying what. kMarshAfter, with its open
        // way, makes sense only once this moment has passed.
        add_lines(t, kMarshTrap, {"La sala delle chiuse. Il pavimento sembra strano qui.", "Tieniti pronto."});
        add_lines(t, kMarshAfter, {"La via è aperta.", "Oltre la palude si stendono le Miniere di ferro."});
        add_lines(t, kMarshExit, {"La palude tace alle tue spalle.",
                                  "«I servi dello Spergiuro scavano sotto le colline», avverte la voce.", "*"});

        add_lines(t, kMinesRaiders, {"Predoni: veloci, ma cadono presto.",
                                     "Alcuni nemici tornano dopo un po'. Non fermarti."});
        // Later texts lean on both facts given here, that seers drop magic orbs and that magic
        // will be needed: kBridgeTempest sends the player to take such an orb and try the new edge
        // on the seers.
        add_lines(t, kMinesSeers, {"I veggenti scagliano luce di tempesta. Sconfitti, lasciano sfere di magia.",
                                   "La magia ti servirà più avanti."});
        add_lines(t, kMinesGolems, {"I golem colpiscono forte e resistono a lungo.", "Para con Giù quando attaccano.",
                                    "Giù accanto a un nemico lo afferra anche per il colpo di grazia."});
        // One sentence spread over two strings: the first ends in a comma and the second starts in
        // lower case. Swapping them or dropping one leaves a fragment.
        add_lines(t, kMinesReturn, {"Oltre questa soglia i caduti si rialzano,",
                                    "e chi è ancora in piedi ti segue più in fondo."});
        add_lines(t, kMinesColossus, {"Un colosso di ferro di tempesta. Non lascia mai il suo posto.",
                                      "Colpisci e arretra, oppure afferralo e finiscilo."});
        add_lines(t, kMinesExit, {"Finalmente la luce del giorno.", "Sopra le miniere si alza la Torre di guardia dei guardiani.", "*"});

        add_lines(t, kWatchStones, {"Su ogni pianerottolo c'è una pietra di sosta.",
                                    "Superala e, se cadi, ti rialzerai lì."});
        add_lines(t, kWatchLook, {"In certi punti la vista si sposta per mostrare la strada.", "Guarda in alto: la salita continua."});
        add_lines(t, kWatchTop, {"Il tetto della torre è vicino.", "Ancora una salita."});
        add_lines(t, kWatchExit, {"Dal tetto della Torre di guardia si vede tutta la terra.",
                                  "Lontano, la Guglia spezzata trafigge le nuvole. Prima, però, la Sala di cenere.", "*"});

        add_lines(t, kLibraryOrbs, {"Tra i libri brillano scorte di sfere.", "Toccale e le sfere verranno da te."});
        add_lines(t, kLibraryHeart, {"Qualcosa brilla sullo scaffale alto: il Cuore del guardiano.",
                                     "Ti renderà più forte per sempre."});
        add_lines(t, kLibrarySpark, {"La Scintilla di tempesta riposa sul leggio.", "Prendila e la tua magia crescerà."});
        add_lines(t, kLibraryExit, {"Le reliquie dei guardiani ora sono tue.", "Davanti a te c'è il Ponte del patto.", "*"});

        // A caret and a digit open the first string of four bridge lists: ^5, ^6 and ^7 for the
        // three powers and ^4 for plain steel. The Portuguese lists carry the same pairs, so they
        // stay as they are when the wording changes.
        add_lines(t, kBridgeTempest, {"^5La lama ricorda il Filo di tempesta!",
                                      "Ogni colpo taglia più a fondo, ma beve la tua magia.",
                                      "Prendi la sfera di magia e provalo sui veggenti."});
        add_lines(t, kBridgeBind, {"^6La lama ricorda il Vincolo di tempesta!",
                                   "Tieni Spazio per incatenare i nemici nel fulmine. Legati, barcollano inermi.",
                                   "La tua magia si consuma finché lo tieni."});
        add_lines(t, kBridgeVolley, {"^7La lama ricorda la Raffica di scintille!",
                                     "Spazio scaglia scintille che cercano ogni nemico in vista.",
                                     "Serve una grande riserva di magia."});
        add_lines(t, kBridgeChoose, {"^4La lama è di nuovo semplice acciaio.",
                                     "Invio scorre i suoi poteri quando vuoi."});
        add_lines(t, kBridgeExit, {"Il ponte regge. Sull'altra sponda si alza la Guglia spezzata.",
                                   "La tempesta si avvolge intorno alla sua cima.", "*"});

        add_lines(t, kSpireEnter, {"La Guglia spezzata. Tutto ciò che hai imparato ti servirà ora.",
                                   "Le pietre di sosta vegliano su di te."});
        add_lines(t, kSpireHalf, {"La porta più avanti obbedisce alla piastra di questo piano.",
                                  "E il predone lasciato in basso forse ti aspetta più su."});
        add_lines(t, kSpireExit, {"La cima della guglia. Sopra, la Corona di tuono.", "Lì attende Caldus.", "*"});

        add_lines(t, kCrownApproach, {"L'ultimo passo verso la corona.", "Una leva trattiene il suo cancello."});
        // The grab with Giù was introduced in kMinesGolems and is the way forward here, since
        // Caldus is too strong to be struck down. The last two strings form one sentence, split
        // after its comma.
        add_lines(t, kCrownDuel, {"Caldus: «Dunque l'ultima custode sale fino a me. In ginocchio!»", "!",
                                  "Wren devia il suo colpo. La tempesta ulula.",
                                  "È troppo forte per abbatterlo. Avvicinati e premi Giù per afferrarlo,",
                                  "poi premi i tasti che chiedono i segni."});
        add_lines(t, kCrownBar, {"@81"});
        // Unlike the calls around it, this one is handed no Italian text, only the vector. It has
        // to run before the return, while the vector can still be changed.
        add_hints(t);
        add_lines(t, kCrownEnding, {"La corona scivola dalle mani di Caldus e va in frantumi.",
                                    "La pioggia torna a cadere verso terra. La tempesta è legata.",
                                    "«Il giuramento è mantenuto, custode», dice la voce. «Ora riposa».",
                                    "Grazie per aver giocato.", "*"});
        // Listed after kCrownEnding although it speaks of Caldus still standing. That does no
        // harm, as the index and not the place in the vector decides where a text lands.
        add_lines(t, kCrownGate, {"La porta della corona obbedisce alla catena sotto i piedi di Caldus.",
                                  "Finché resta in piedi, nessuno può tirarla."});
        return t;
    }();
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
