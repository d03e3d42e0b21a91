// The program's own messages to a player who may see no terminal: shown in a message box, in
// the player's language (the game's six, by language index) and in English when it is not known.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.hpp"
#include "shell/play_window.hpp"

namespace stormrend_oathfall_pc {

inline constexpr std::string_view kMessageTitle = "Stormrend: Oathfall";

// No packs in any of `folders`. With `demo_folder` the box asks whether to write the demo packs
// there (the first answer writes them).
MessageBoxText no_packs_message(std::optional<std::uint32_t> language, const std::vector<std::string>& folders,
                                const std::optional<std::string>& demo_folder);
// The same in English, for standard error: the folders, and the command that writes the demo packs
// when the program is there. Lines end with a line break.
std::string no_packs_text(const std::vector<std::string>& folders, const std::optional<std::string>& demo_program,
                          const std::optional<std::string>& demo_folder);

// The play window could not run on the packs in `pack_folder`, or stopped; `detail` is the line
// written to standard error.
MessageBoxText play_failure_message(std::optional<std::uint32_t> language, PlayFailureKind kind,
                                    const std::string& detail, const std::string& pack_folder);

// Writing the demo packs failed.
MessageBoxText demo_failure_message(std::optional<std::uint32_t> language, const std::string& detail);

}  // namespace stormrend_oathfall_pc
