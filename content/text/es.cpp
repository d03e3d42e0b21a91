// Spanish.
#include "text/strings.hpp"

namespace stormrend_oathfall_pc::demo {

// Only the first call pays for building the vector; later calls find it initialised and go
// straight to the return. If building it threw, for lack of memory for instance, the static would
// stay uninitialised and the next call would try again.
const std::vector<TextEntry>& texts_es() {
    // Some entries depend on each other's wording. 36 spells out the words of 0, 1, 3 and 4 in one
    // line, so a new word for "Volver" has to go into 1, 2 and 36. The text in 114 names the
    // places of 54, 62 and 63. Entries 234 and 235 use the same words as 3 and 4, but 234 is in
    // lower case, so the pairs cannot simply share one string.
    static const std::vector<TextEntry> texts = {
        {0, "Elegir"},
        {1, "Volver"},
        {2, "Volver"},
        {3, "Sí"},
        {4, "No"},
        {5, "Continuar"},
        {6, "Pausa"},
        {7, "Cargando"},
        {8, "Nivel"},
        {9, "Arena"},
        {10, "Salud"},
        {11, "Magia"},
        {12, "Orbes"},
        {13, "Golpes"},
        {14, "Arma"},
        {15, "Menú"},
        {16, "Sonido"},
        {17, "Idioma"},
        {18, "Punto de control"},
        {36, "Elegir: sí   Volver: no"},
        {44, "La tormenta tiene voz. ¿Quieres que cante mientras juegas?"},
        {54, "Puerta ahogada"},
        {55, "Camino de ascuas"},
        {56, "Campana hueca"},
        {57, "Pantano vítreo"},
        {58, "Minas de hierro"},
        {59, "Vigía del trueno"},
        {60, "Archivo de ceniza"},
        {61, "Puente del voto"},
        {62, "Aguja rota"},
        {63, "Corona del trueno"},
        {kLabelStart, "Jugar"},
        {kLabelArena, "Arena"},
        {kLabelOptions, "Opciones"},
        {kLabelHelp, "Ayuda"},
        {kLabelAbout, "Acerca de"},
        {kLabelQuit, "Salir"},
        {kLabelSound, "Sonido"},
        {kLabelClearSave, "Borrar datos"},
        {114,
         "El juramento que ataba la tormenta se ha roto. La lluvia cae hacia arriba en torno a la Aguja rota, "
         "y los antiguos guardianes duermen bajo la crecida.\n\n"
         "Eres Wren Aldermoor, última guardiana de la hoja de Oathfall. Sube desde la Puerta ahogada hasta la "
         "Corona del trueno, reúne los orbes de los caídos y ata el cielo otra vez.\n"},
        {115,
         "Stormrend: Oathfall\n"
         "Versión %\n"
         "\n"
         "Una pequeña aventura bajo la tormenta, para ordenador.\n"
         "Imágenes, música, textos y código se hicieron para esta edición.\n"
         "\n"
         "¡Gracias por jugar!"},
        {147, "Corazón del guardián"},
        {148, "Chispa de tormenta"},
        {151, "Un poder te recorre..."},
        {158, "Tu salud aumenta."},
        {189, "Tu magia aumenta."},
        {234, "sí"},
        {235, "no"},
        {274, "Stormrend: Oathfall"},
        {292,
         "Controles\n"
         "Izquierda, derecha: andar\n"
         "Arriba: saltar, trepar\n"
         "Abajo: bloquear, bajar de un saliente\n"
         "Espacio: golpear\n"
         "Intro: cambiar de arma\n"
         "Esc: pausa\n"
         "F11: pantalla completa\n"
         "Golpea a un enemigo aturdido cuando aparezcan las marcas para rematarlo."},
    };
    // The caller gets read access only: the reference is const, and so is the vector behind it.
    return texts;
}

}  // namespace stormrend_oathfall_pc::demo
