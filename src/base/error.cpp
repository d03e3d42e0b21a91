/*
 * Turns errors into text in two forms, both built on one table of kind names: the display form
 * with a prefix, and the debug form, where the message is quoted and its control characters are
 * escaped. Neither form includes the step. Printing to a stream uses the display form.
 */
#include "base/error.hpp"

#include <cstdio>
#include <ostream>

namespace stormrend_oathfall_pc {

namespace {

struct KindText {
    std::string_view prefix;  // before the message when shown
    std::string_view name;    // around the quoted message in debug()
};

KindText text_of(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::Rp: return {"RP error: ", "RpError"};
    case ErrorKind::Png: return {"PNG error: ", "PngError"};
    case ErrorKind::Plain: break;
    }
    return {"", "Error"};
}

}  // namespace

std::string Error::display() const { return std::string(text_of(kind).prefix) + message; }

std::string Error::debug() const { return std::string(text_of(kind).name) + "(" + quote_escaped(message) + ")"; }

std::ostream& operator<<(std::ostream& out, const Error& error) { return out << error.display(); }

std::string quote_escaped(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(u));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

}  // namespace stormrend_oathfall_pc
