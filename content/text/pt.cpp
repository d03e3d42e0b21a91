// Portuguese.
#include "text/strings.hpp"

namespace stormrend_oathfall_pc::demo {

// Fills the vector once, on the first call, and gives the same one to later callers. The entries
// are constant afterwards, so switching languages back and forth costs no rebuilding.
const std::vector<TextEntry>& texts_pt() {
    // The wording is European Portuguese with "tu", as in "Queres" and "ecrã", so new lines should
    // follow that. The words for health and magic in 10 and 11 come back in 158 and 189, and the
    // place names of 54, 62 and 63 in 114, where "Coroa do trovão" is split over two literals.
    // Stored as UTF-8, accented letters take two bytes, so "Não" has three letters but four bytes,
    // which matters to code that counts or cuts text.
    static const std::vector<TextEntry> texts = {
        {0, "Escolher"},
        {1, "Voltar"},
        {2, "Voltar"},
        {3, "Sim"},
        {4, "Não"},
        {5, "Continuar"},
        {6, "Pausa"},
        {7, "A carregar"},
        {8, "Nível"},
        {9, "Arena"},
        {10, "Vida"},
        {11, "Magia"},
        {12, "Orbes"},
        {13, "Golpes"},
        {14, "Arma"},
        {15, "Menu"},
        {16, "Som"},
        {17, "Idioma"},
        {18, "Ponto de retorno"},
        {36, "Escolher: sim   Voltar: não"},
        {44, "A tempestade tem voz. Queres que ela cante enquanto jogas?"},
        {54, "Portão afogado"},
        {55, "Rota das brasas"},
        {56, "Sino oco"},
        {57, "Pântano de vidro"},
        {58, "Minas de ferro"},
        {59, "Vigia da tormenta"},
        {60, "Arquivo de cinza"},
        {61, "Ponte do pacto"},
        {62, "Agulha partida"},
        {63, "Coroa do trovão"},
        {kLabelStart, "Jogar"},
        {kLabelArena, "Arena"},
        {kLabelOptions, "Opções"},
        {kLabelHelp, "Ajuda"},
        {kLabelAbout, "Sobre"},
        {kLabelQuit, "Sair"},
        {kLabelSound, "Som"},
        {kLabelClearSave, "Apagar dados"},
        {114,
         "O juramento que prendia a tempestade quebrou-se. À volta da Agulha partida a chuva cai para cima, "
         "e os antigos guardiões dormem sob a cheia.\n\n"
         "És Wren Aldermoor, a última guardiã da lâmina de Oathfall. Sobe do Portão afogado até à Coroa do "
         "trovão, recolhe os orbes dos caídos e prende o céu mais uma vez.\n"},
        {115,
         "Stormrend: Oathfall\n"
         "Versão %\n"
         "\n"
         "Uma pequena aventura na tempestade, para computador.\n"
         "Imagens, música, textos e código foram feitos para esta edição.\n"
         "\n"
         "Obrigado por jogares."},
        {147, "Coração do guardião"},
        {148, "Centelha da tormenta"},
        {151, "Um poder percorre-te..."},
        {158, "A tua vida aumenta."},
        {189, "A tua magia aumenta."},
        {234, "sim"},
        {235, "não"},
        {274, "Stormrend: Oathfall"},
        {292,
         "Controlos\n"
         "Esquerda, direita: andar\n"
         "Cima: saltar, trepar\n"
         "Baixo: bloquear, descer de uma borda\n"
         "Espaço: golpear\n"
         "Enter: mudar de arma\n"
         "Esc: pausa\n"
         "F11: ecrã inteiro\n"
         "Golpeia um inimigo atordoado quando surgirem as marcas para o abater."},
    };
    // The reference points at the static above, which outlives ordinary callers.
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
