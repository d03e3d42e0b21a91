// The one error value of every loader and parser, `Result<T>` for what they return, and
// `pass_up` for handing a failure on unchanged. Everything above includes this; it includes
// nothing of the program.
#pragma once

#include <cstdint>
#include <expected>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace stormrend_oathfall_pc {

// Which reader failed; it decides only how the error is shown.
enum class ErrorKind : std::uint8_t {
    Plain,  // the message alone (files, inflate, MIDI, images, scaling, the level's pieces)
    Rp,     // "RP error: <message>": packs and everything read out of them
    Png,    // "PNG error: <message>"
};

struct Error {
    ErrorKind kind = ErrorKind::Plain;
    std::string message;  // lower readers' texts are nested into it unchanged
    std::string step;     // the loading step that failed, where a loader names its steps

    // The message with its kind's prefix ("RP error: ..."); the step is not part of it.
    std::string display() const;
    // The kind's name around the message quoted as a source string literal: RpError("...").
    std::string debug() const;

    bool operator==(const Error&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Error& error);

template <typename T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) {
    return std::unexpected(Error{ErrorKind::Plain, std::move(message), {}});
}
inline std::unexpected<Error> rp_error(std::string message) {
    return std::unexpected(Error{ErrorKind::Rp, std::move(message), {}});
}
inline std::unexpected<Error> png_error(std::string message) {
    return std::unexpected(Error{ErrorKind::Png, std::move(message), {}});
}
// A loader's failure at a named step, whose message is what the lower reader said.
inline std::unexpected<Error> fail_at(std::string step, std::string message) {
    return std::unexpected(Error{ErrorKind::Plain, std::move(message), std::move(step)});
}

// Passing a failure up: a function that meets a failed result returns `pass_up(result)`, the
// same error unchanged.
template <typename T, typename E>
[[nodiscard]] std::unexpected<E> pass_up(const std::expected<T, E>& failed) {
    return std::unexpected(failed.error());
}

// Quotes a text as a source string literal: "..." with \" \\ \n \r \t, other control
// characters as \u{..}; everything else (including non-ASCII) unchanged.
std::string quote_escaped(std::string_view text);

}  // namespace stormrend_oathfall_pc
