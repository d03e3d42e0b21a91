// Recordings from arbitrary bytes: the reader either refuses them with a line of the text and a
// message, or gives a recording whose ticks, checks and end agree with each other.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "shell/recording.hpp"

using namespace stormrend_oathfall_pc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto recording = parse_recording(text);
    if (!recording) {
        const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        const RecordingError& error = recording.error();
        if (error.line == 0 || error.line > lines + 1 || error.message.empty()) __builtin_trap();
        if (!error.display().starts_with("recording line ")) __builtin_trap();
        return 0;
    }
    if (recording->items.size() != recording->item_lines.size()) __builtin_trap();
    std::uint64_t ticks = 0;
    std::size_t last_line = 8;  // the header takes seven lines
    for (std::size_t i = 0; i < recording->items.size(); ++i) {
        if (recording->item_lines[i] < last_line) __builtin_trap();
        last_line = recording->item_lines[i] + 1;
        const RecordingItem& item = recording->items[i];
        if (const auto* run = std::get_if<TickRun>(&item)) {
            if (run->count == 0 || run->input.dir < -1 || run->input.dir > 1) __builtin_trap();
            ticks += run->count;
        } else if (const auto* check = std::get_if<CheckLine>(&item)) {
            if (check->tick != ticks || check->text.empty()) __builtin_trap();
        } else if (i == 0 && std::holds_alternative<SeedLine>(item)) {
            __builtin_trap();  // a seed follows the event that drew it
        }
    }
    if (ticks != recording->end.ticks || ticks > kRecordingMaxTicks) __builtin_trap();
    if (recording->header.scale == 0 || recording->header.sound > kSoundNotAsked) __builtin_trap();
    return 0;
}
