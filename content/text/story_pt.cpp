// A história em português.
#include "text/story.hpp"

namespace stormrend_oathfall_pc::demo {

// Supplies the Portuguese story under the same constants as the Italian one, with the same number
// of strings in each list. Introductions are written directly as index and text; scripted lines go
// through add_lines(), which receives a constant and an ordered list. Everything is gathered in
// one local vector on the first call and then kept for the rest of the program. language_table()
// reaches this function through language index 5 and reads the entries by their index. The text
// addresses the player as "tu" throughout, which new lines have to match.
const std::vector<TextEntry>& story_pt() {
    using namespace story;
    // Without static the vector would be destroyed on return and the caller would hold a dangling
    // reference. It also means that the lambda's work is done once, however often a table is
    // built.
    static const std::vector<TextEntry> texts = [] {
        // Eleven introductions: intro(0) to intro(9) and the arena. Nothing here checks an index;
        // one outside the table, such as 560, would only be noticed when language_table() reads
        // the entry and throws.
        std::vector<TextEntry> t = {
            {intro(0),
             "Portão afogado\n\nNa noite em que o juramento se quebrou, o mar cobriu o velho portão. Wren Aldermoor "
             "acorda no prado ao pé das ruínas, com a lâmina de Oathfall a seu lado.\n\nEsquerda e Direita para andar."},
            {intro(1),
             "Rota das brasas\n\nA estrada sobe por colinas onde o raio incendiou as florestas. Trepadeiras e velhos "
             "andaimes levam ao alto das falésias."},
            {intro(2),
             "Sino oco\n\nA torre do sino dos guardiões está em silêncio, com as salas cheias de caixotes. Move-os "
             "para encontrar o caminho para cima."},
            {intro(3),
             "Pântano de vidro\n\nOnde o raio atingiu o pântano, a areia tornou-se vidro. As velhas comportas ainda "
             "obedecem às suas alavancas e placas."},
            {intro(4),
             "Minas de ferro\n\nOs servos do Perjuro escavam sob as colinas à procura de ferro de tormenta. "
             "Saqueadores, fogos-fátuos e golens guardam os túneis."},
            {intro(5),
             "Vigia da tormenta\n\nA torre de vigia dos guardiões ergue-se nas nuvens. As pedras de passagem da subida "
             "lembram-se de ti: se caíres, voltas a erguer-te na última por onde passaste."},
            {intro(6),
             "Arquivo de cinza\n\nOs guardiões guardavam as suas relíquias entre os livros. Procura nas estantes: aqui "
             "escondem-se orbes, o Coração do guardião e a Centelha da tormenta."},
            {intro(7),
             "Ponte do pacto\n\nAqui os guardiões juraram lealdade à tempestade. A lâmina lembra-se dos poderes que lhe "
             "deram."},
            {intro(8),
             "Agulha partida\n\nÀ volta da agulha partida a chuva cai para cima. Vais precisar de tudo o que aprendeste "
             "para chegar ao topo."},
            {intro(9),
             "Coroa do trovão\n\nNo cume, Caldus, o Perjuro, usa a coroa que comanda a tempestade. Põe fim ao seu "
             "reinado."},
            {kIntroArena, "Arena\n\nInimigos sem fim. Quantos vão cair antes de tu caíres?"},
        };
        // Cima with a capital is the key, while "cima" in lower case is plain direction.
        // kRoadClimb has both side by side in "Lá em cima, Cima outra vez", so the capital letter
        // is what tells the player which is meant.
        add_lines(t, kGateJump, {"Cima para saltar. Mantém Esquerda ou Direita ao saltar para ir mais longe.",
                                 "A velha cova está cheia de água. Salta por cima dela."});
        add_lines(t, kGateLedge, {"Um muro alto demais? Salta contra ele e as tuas mãos agarram a borda.",
                                  "Depois Cima para subir. Baixo para largar."});
        add_lines(t, kGateDoubleJump, {"Este muro é ainda mais alto.", "Salta e carrega outra vez em Cima no ar: um segundo salto."});
        add_lines(t, kGateStrike, {"Um saqueador do Perjuro guarda o portão.",
                                   "Espaço para golpear. Continua a golpear para um combo. Mantém Baixo para bloquear."});
        // The full stop stands inside the guillemets here, as in kRoadExit and kCrownEnding,
        // whereas the Italian table puts it outside. The closing "*" is a separate string and not
        // part of the speech.
        add_lines(t, kGateExit, {"O Portão afogado. Para lá dele, a Rota das brasas sobe às colinas.",
                                 "Uma voz vem da água: «Continua, guardiã. A tempestade não espera.»", "*"});
        add_lines(t, kGateChain, {"A corrente do portão está no fosso, sob os pés do saqueador.",
                                  "Derrota-o e carrega em Baixo junto à corrente para erguer o portão."});

        add_lines(t, kRoadClimb, {"Trepadeiras cobrem a falésia. Salta para elas e agarra-te.",
                                  "Cima e Baixo para trepar. Lá em cima, Cima outra vez para passar a borda."});
        add_lines(t, kRoadScaffold, {"Velhos andaimes sobem até à crista.",
                                     "Salta através das tábuas por baixo e aterra em cima delas."});
        // The counterpart of kRoadScaffold: planks let the player through from below by jumping,
        // and from above by pressing Baixo while standing on them.
        add_lines(t, kRoadDrop, {"O poço da mina tem pisos de tábuas.", "Põe-te numa e carrega em Baixo para a atravessar."});
        add_lines(t, kRoadExit, {"O túnel abre-se para o vale do Sino oco.",
                                 "«A torre dos guardiões ainda está de pé», diz a voz. «Sobe-a.»", "*"});

        // Pushing takes two separate presses: the first contact only grabs the crate, and after
        // letting go the next press moves it. The text has to keep "larga" between the two, or the
        // player would go on holding the key.
        add_lines(t, kBellPush, {"Um caixote! Anda contra ele para o agarrar, larga e volta a carregar na direção dele para empurrar.",
                                 "Empurra-o contra o degrau, sobe para cima dele e salta duas vezes."});
        add_lines(t, kBellPull, {"Este caixote está preso no canto.",
                                 "Agarra-o e carrega no sentido oposto para o puxar, uma pedra de cada vez.",
                                 "Depois salta por cima dele e empurra-o para onde precisas."});
        add_lines(t, kBellClimb, {"Os caixotes com rede sobem-se como trepadeiras.", "Empurra este para baixo da prateleira."});
        add_lines(t, kBellExit, {"O sino dos guardiões. Não toca desde que o juramento se quebrou.",
                                 "Wren toca-o uma vez. Ao longe, do outro lado do pântano, algo responde.", "*"});

        add_lines(t, kMarshLever, {"Uma alavanca move esta comporta.", "Põe-te ao lado dela e carrega em Baixo para a puxar."});
        add_lines(t, kMarshPlate, {"Há uma placa de pressão no caminho.", "Pisa-a e um portão abre-se."});
        // Combines two earlier lessons, climbing from kRoadClimb and the lever from kMarshLever,
        // and therefore names no key.
        add_lines(t, kMarshHighLever, {"A alavanca do portão seguinte está no monte de vidro.",
                                       "Trepa pelas trepadeiras para lá chegar."});
        add_lines(t, kMarshTrap, {"A sala das comportas. O chão parece estranho aqui.", "Fica atento."});
        add_lines(t, kMarshAfter, {"O caminho está aberto.", "Para lá do pântano ficam as Minas de ferro."});
        add_lines(t, kMarshExit, {"O pântano fica em silêncio atrás de ti.",
                                  "«Os servos do Perjuro escavam sob as colinas», avisa a voz.", "*"});

        add_lines(t, kMinesRaiders, {"Saqueadores: rápidos, mas caem depressa.",
                                     "Alguns inimigos voltam passado algum tempo. Não pares."});
        add_lines(t, kMinesSeers, {"Os videntes lançam luz de tormenta. Vencidos, deixam orbes de magia.",
                                   "A magia vai servir-te mais tarde."});
        // Baixo does two things here, and the situation decides which: it blocks when an enemy
        // attacks, and it grabs when the player stands beside one. kCrownDuel depends on the
        // second use.
        add_lines(t, kMinesGolems, {"Os golens batem com força e aguentam muito.", "Bloqueia com Baixo quando atacarem.",
                                    "Baixo ao lado de um inimigo também o agarra para o golpe final."});
        add_lines(t, kMinesReturn, {"Para lá deste limiar os caídos voltam a erguer-se,",
                                    "e os que ainda estão de pé seguem-te mais para o fundo."});
        add_lines(t, kMinesColossus, {"Um colosso de ferro de tormenta. Nunca sai do seu lugar.",
                                      "Golpeia e recua, ou agarra-o e acaba com ele."});
        add_lines(t, kMinesExit, {"Enfim, a luz do dia.", "Por cima das minas ergue-se a Vigia da tormenta, a torre dos guardiões.", "*"});

        add_lines(t, kWatchStones, {"Em cada patamar há uma pedra de passagem.",
                                    "Passa por ela e, se caíres, voltarás a erguer-te ali."});
        add_lines(t, kWatchLook, {"Nalguns sítios a vista desloca-se para mostrar o caminho.", "Olha para cima: a subida continua."});
        add_lines(t, kWatchTop, {"O telhado da vigia está perto.", "Só mais uma subida."});
        // Names two levels, and "Primeiro" keeps them in order. This is the tower of intro(5); the
        // archive of intro(6) comes next, while the needle seen from the roof is intro(8).
        add_lines(t, kWatchExit, {"Do telhado da Vigia da tormenta vê-se a terra inteira.",
                                  "Ao longe, a Agulha partida fura as nuvens. Primeiro, o Arquivo de cinza.", "*"});

        add_lines(t, kLibraryOrbs, {"Entre os livros brilham reservas de orbes.", "Toca-lhes e os orbes vêm até ti."});
        // One of the three finds promised in intro(6), together with the orbs and the Centelha.
        // The names must agree with that introduction, which tells the player what to search for.
        add_lines(t, kLibraryHeart, {"Algo brilha na prateleira alta: o Coração do guardião.",
                                     "Vai tornar-te mais forte para sempre."});
        add_lines(t, kLibrarySpark, {"A Centelha da tormenta repousa na estante de leitura.", "Pega nela e a tua magia vai crescer."});
        add_lines(t, kLibraryExit, {"As relíquias dos guardiões são tuas agora.", "À tua frente fica a Ponte do pacto.", "*"});

        add_lines(t, kBridgeTempest, {"^5A lâmina lembra-se do Gume da tempestade!",
                                      "Cada golpe corta mais fundo, mas bebe a tua magia.",
                                      "Pega no orbe de magia e experimenta-o nos videntes."});
        add_lines(t, kBridgeBind, {"^6A lâmina lembra-se do Laço da tormenta!",
                                   "Mantém Espaço para prender os inimigos em relâmpagos. Presos, cambaleiam indefesos.",
                                   "A tua magia esgota-se enquanto o manténs."});
        // The three powers spend magic in different ways, and each text states its own: the first
        // drinks some with each blow, the second drains it while Espaço is held, and this one asks
        // for a large reserve.
        add_lines(t, kBridgeVolley, {"^7A lâmina lembra-se da Rajada de centelhas!",
                                     "Espaço lança centelhas que procuram cada inimigo à vista.",
                                     "É preciso uma grande reserva de magia."});
        add_lines(t, kBridgeChoose, {"^4A lâmina volta a ser simples aço.",
                                     "Enter percorre os seus poderes sempre que quiseres."});
        add_lines(t, kBridgeExit, {"A ponte aguenta. Do outro lado ergue-se a Agulha partida.",
                                   "A tempestade enrola-se à volta do seu topo.", "*"});

        add_lines(t, kSpireEnter, {"A Agulha partida. Tudo o que aprendeste vai ser preciso agora.",
                                   "As pedras de passagem velam por ti."});
        // Joins the pressure plate of kMarshPlate with the warning of kMinesReturn that enemies
        // left standing follow the player, so it explains neither again.
        add_lines(t, kSpireHalf, {"O portão em frente obedece à placa deste piso.",
                                  "E o saqueador que deixaste lá em baixo talvez te espere lá em cima."});
        add_lines(t, kSpireExit, {"O topo da agulha. Por cima dele, a Coroa do trovão.", "Caldus espera lá.", "*"});

        add_lines(t, kCrownApproach, {"A última passagem para a coroa.", "Uma alavanca prende o seu portão."});
        add_lines(t, kCrownDuel, {"Caldus: «Então a última guardiã sobe até mim. Ajoelha-te!»", "!",
                                  "Wren desvia o golpe dele. A tempestade uiva.",
                                  "Ele é forte demais para ser abatido. Aproxima-te e carrega em Baixo para o agarrar,",
                                  "depois carrega nas teclas que os sinais pedem."});
        // Contains no words to translate, and the Italian list holds the identical string. The
        // number has to stay the same in both languages.
        add_lines(t, kCrownBar, {"@81"});
        add_hints(t);
        // Four lines of text and then the "*" mark. The rain falling to earth again answers
        // intro(8), where it falls upwards, so the two passages have to be reworded together.
        add_lines(t, kCrownEnding, {"A coroa escorrega das mãos de Caldus e desfaz-se.",
                                    "A chuva volta a cair para a terra. A tempestade está presa.",
                                    "«O juramento está cumprido, guardiã», diz a voz. «Descansa agora.»",
                                    "Obrigado por jogares.", "*"});
        // Says who blocks the chain but not how to pull it. That comes from kGateChain, where a
        // raider stood over the chain and Baixo raised the gate once he was beaten.
        add_lines(t, kCrownGate, {"O portão da coroa obedece à corrente sob os pés de Caldus.",
                                  "Enquanto ele estiver de pé, ninguém a pode puxar."});
        return t;
    }();
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
