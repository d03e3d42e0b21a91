/*
 * Turns the ways a start or a run can fail into text for the player. A constant table holds one
 * row of patterns per language; a row is picked by index, and the placeholders in the chosen
 * pattern are then replaced by folders or error details. Each box is first made as an error
 * without a choice of buttons, and the message about absent packs then changes that. The terminal
 * version of that message is built apart from the table and is in English. Nothing is displayed
 * here: callers get a finished value back and show it themselves.
 */
#include "app/messages.hpp"

#include <array>
#include <string_view>

#include "shell/key_bindings.hpp"

namespace stormrend_oathfall_pc {

namespace {

// One language's texts. "{folders}", "{folder}" and "{detail}" are filled in.
struct Texts {
    // Holds {folders}, which takes the whole list. The closing brace is part of the searched key,
    // so a search for {folder} does not match it.
    std::string_view no_packs;      // where to put the RP files
    std::string_view then_restart;  // after the folders, without the demo offer
    // Holds {folder}, the single directory the demo would be written to.
    std::string_view offer;         // a question that Yes writes the demo packs for
    std::string_view write_demo;    // the button that does
    std::string_view quit;          // the button that does not
    // The one pattern with two placeholders, {detail} and {folder}.
    std::string_view boot_failed;
    std::string_view window_failed;
    std::string_view stopped;
    std::string_view demo_failed;
};

// By language index: English, French, German, Spanish, Italian, Portuguese.
constexpr std::array<Texts, 6> kTexts = {{
    {"No game files were found.\n\nPut the game's resource packs (the files RP1, RP2, ...) into one of these "
     "folders:\n\n{folders}",
     "Then start the game again.",
     "Or play the demo: write the demo packs into\n{folder}\nand start the game on them now?",
     "Write the demo packs", "Quit",
     "The game could not start: its files could not be read.\n\n{detail}\n\nFolder: {folder}",
     "The game window could not be opened.\n\n{detail}",
     "The game stopped because of an error.\n\n{detail}",
     "The demo packs could not be written.\n\n{detail}"},
    {"Aucun fichier du jeu n'a été trouvé.\n\nPlacez les paquets de ressources du jeu (les fichiers RP1, RP2, ...) "
     "dans l'un de ces dossiers :\n\n{folders}",
     "Puis relancez le jeu.",
     "Ou jouez à la démo : écrire les paquets de démonstration dans\n{folder}\net lancer le jeu avec eux "
     "maintenant ?",
     "Écrire les paquets de démo", "Quitter",
     "Le jeu n'a pas pu démarrer : ses fichiers n'ont pas pu être lus.\n\n{detail}\n\nDossier : {folder}",
     "La fenêtre du jeu n'a pas pu être ouverte.\n\n{detail}",
     "Le jeu s'est arrêté à cause d'une erreur.\n\n{detail}",
     "Les paquets de démonstration n'ont pas pu être écrits.\n\n{detail}"},
    {"Es wurden keine Spieldateien gefunden.\n\nLege die Ressourcenpakete des Spiels (die Dateien RP1, RP2, ...) "
     "in einen dieser Ordner:\n\n{folders}",
     "Starte das Spiel danach neu.",
     "Oder spiele die Demo: Sollen die Demo-Pakete nach\n{folder}\ngeschrieben und das Spiel jetzt damit "
     "gestartet werden?",
     "Demo-Pakete schreiben", "Beenden",
     "Das Spiel konnte nicht starten: Seine Dateien ließen sich nicht lesen.\n\n{detail}\n\nOrdner: {folder}",
     "Das Spielfenster konnte nicht geöffnet werden.\n\n{detail}",
     "Das Spiel wurde wegen eines Fehlers beendet.\n\n{detail}",
     "Die Demo-Pakete konnten nicht geschrieben werden.\n\n{detail}"},
    {"No se ha encontrado ningún archivo del juego.\n\nColoca los paquetes de recursos del juego (los archivos RP1, "
     "RP2, ...) en una de estas carpetas:\n\n{folders}",
     "Después vuelve a iniciar el juego.",
     "O juega a la demo: ¿escribir los paquetes de demostración en\n{folder}\ny empezar el juego con ellos ahora?",
     "Escribir los paquetes de demo", "Salir",
     "El juego no ha podido iniciarse: no se han podido leer sus archivos.\n\n{detail}\n\nCarpeta: {folder}",
     "No se ha podido abrir la ventana del juego.\n\n{detail}",
     "El juego se ha detenido por un error.\n\n{detail}",
     "No se han podido escribir los paquetes de demostración.\n\n{detail}"},
    {"Non è stato trovato alcun file del gioco.\n\nMetti i pacchetti di risorse del gioco (i file RP1, RP2, ...) in "
     "una di queste cartelle:\n\n{folders}",
     "Poi avvia di nuovo il gioco.",
     "Oppure gioca la demo: scrivere i pacchetti demo in\n{folder}\ne avviare ora il gioco con essi?",
     "Scrivi i pacchetti demo", "Esci",
     "Il gioco non è riuscito ad avviarsi: non è stato possibile leggere i suoi file.\n\n{detail}\n\nCartella: "
     "{folder}",
     "Non è stato possibile aprire la finestra del gioco.\n\n{detail}",
     "Il gioco si è interrotto a causa di un errore.\n\n{detail}",
     "Non è stato possibile scrivere i pacchetti demo.\n\n{detail}"},
    {"Não foi encontrado nenhum ficheiro do jogo.\n\nColoca os pacotes de recursos do jogo (os ficheiros RP1, RP2, "
     "...) numa destas pastas:\n\n{folders}",
     "Depois inicia o jogo de novo.",
     "Ou joga a demo: escrever os pacotes de demonstração em\n{folder}\ne iniciar já o jogo com eles?",
     "Escrever os pacotes de demo", "Sair",
     "O jogo não conseguiu arrancar: não foi possível ler os seus ficheiros.\n\n{detail}\n\nPasta: {folder}",
     "Não foi possível abrir a janela do jogo.\n\n{detail}",
     "O jogo parou devido a um erro.\n\n{detail}",
     "Não foi possível escrever os pacotes de demonstração.\n\n{detail}"},
}};
// A language added to kLanguageCodes without a row here stops the build. Only the number of rows
// is checked: their order, and a text left out at the end of a row (it would be empty), must be
// watched by hand.
static_assert(kTexts.size() == kLanguageCodes.size());

// An absent language and an index of 6 or more both give row 0, English; index 3 gives Spanish.
// The reference points into the constant table, so it stays valid for the whole run.
const Texts& texts(std::optional<std::uint32_t> language) {
    return language && *language < kTexts.size() ? kTexts[*language] : kTexts[0];
}

// Replaces each occurrence of key in a copy of the pattern. The key must not be empty, since an
// empty one is found at every position and the loop would not end.
std::string filled(std::string_view pattern, std::string_view key, std::string_view value) {
    std::string text(pattern);
    // The search resumes behind the inserted value, so a value that contains the key is not
    // expanded again. In "a {detail} b" the key is found at 2; with the value "x" the next search
    // starts at 3.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

// Puts a line break before each folder but the first: "a" and "b" give "a", a break, then "b",
// with none at the end. An empty list gives an empty string.
std::string listed(const std::vector<std::string>& folders) {
    std::string list;
    for (const auto& folder : folders) list += (list.empty() ? "" : "\n") + folder;
    return list;
}

// Ends with either the demo offer or the advice to restart, never both; whether a demo folder is
// given decides which.
std::string no_packs_body(const Texts& t, const std::vector<std::string>& folders,
                          const std::optional<std::string>& demo_folder) {
    std::string text = filled(t.no_packs, "{folders}", listed(folders)) + "\n\n";
    return text + (demo_folder ? filled(t.offer, "{folder}", *demo_folder) : std::string(t.then_restart));
}

// The default is an error with no choice of buttons; no_packs_message overrides both after the
// call.
MessageBoxText box(std::string text) { return {std::string(kMessageTitle), std::move(text), std::nullopt, true}; }

}  // namespace

MessageBoxText no_packs_message(std::optional<std::uint32_t> language, const std::vector<std::string>& folders,
                                const std::optional<std::string>& demo_folder) {
    const Texts& t = texts(language);
    MessageBoxText message = box(no_packs_body(t, folders, demo_folder));
    // The order of the two labels matters: the first answer is the one that writes the packs.
    // Without a demo folder the choice stays unset.
    if (demo_folder) message.choice = {std::string(t.write_demo), std::string(t.quit)};
    // Undoes the true set by box(): having no packs yet is a normal first start, not an error.
    message.error = false;
    return message;
}

std::string no_packs_text(const std::vector<std::string>& folders, const std::optional<std::string>& demo_program,
                          const std::optional<std::string>& demo_folder) {
    std::string text = "no resource packs found: put the game's RP files (RP1, RP2, ...) into one of these folders:\n";
    for (const auto& folder : folders) text += "  " + folder + "\n";
    // Both parts are needed to print a command that can be run, so the line is dropped when either
    // is absent.
    if (demo_program && demo_folder) text += "or write the demo packs: " + *demo_program + " " + *demo_folder + "\n";
    return text;
}

// The pack folder is used for a Boot failure alone; the other two kinds show just the detail.
MessageBoxText play_failure_message(std::optional<std::uint32_t> language, PlayFailureKind kind,
                                    const std::string& detail, const std::string& pack_folder) {
    const Texts& t = texts(language);
    switch (kind) {
        case PlayFailureKind::Boot:
            // The folder goes in first and the detail last, so the characters {folder} inside an
            // error text are left as they are.
            return box(filled(filled(t.boot_failed, "{folder}", pack_folder), "{detail}", detail));
        case PlayFailureKind::Window: return box(filled(t.window_failed, "{detail}", detail));
        // Leaves the switch for the shared return below, which also gives a result for a value
        // outside the named kinds.
        case PlayFailureKind::Stopped: break;
    }
    return box(filled(t.stopped, "{detail}", detail));
}

// Takes the same English fallback as the other boxes through texts().
MessageBoxText demo_failure_message(std::optional<std::uint32_t> language, const std::string& detail) {
    return box(filled(texts(language).demo_failed, "{detail}", detail));
}

}  // namespace stormrend_oathfall_pc
