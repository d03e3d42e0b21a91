/*
 * Checks the text forms of Error: display puts a prefix before the message except for Plain, debug
 * wraps the escaped message in the kind's name, and streaming prints display.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/error.hpp"

namespace stormrend_oathfall_pc {
namespace {

TEST(Error, EachKindShowsItsOwnPrefixAndName) {
    struct Case {
        ErrorKind kind;
        std::string display;
        std::string debug;
    };
    const std::string message = "level 9217: bad \"x\"\\\n\t";
    const std::string quoted = "\"level 9217: bad \\\"x\\\"\\\\\\n\\t\"";
    const Case cases[] = {
        {ErrorKind::Rp, "RP error: " + message, "RpError(" + quoted + ")"},
        {ErrorKind::Png, "PNG error: " + message, "PngError(" + quoted + ")"},
        {ErrorKind::Plain, message, "Error(" + quoted + ")"},
    };
    for (const Case& c : cases) {
        const Error e{c.kind, message, "level chunk"};
        EXPECT_EQ(e.display(), c.display);
        EXPECT_EQ(e.debug(), c.debug);
        std::ostringstream os;
        os << e;
        EXPECT_EQ(os.str(), c.display);  // the step is the loader's to show
    }
    // Length 5 keeps the trailing NUL in the string, and the split literal stops the b being read
    // as part of \x01.
    EXPECT_EQ(quote_escaped(std::string("a\x01" "b\x7F\0", 5)), "\"a\\u{1}b\\u{7f}\\0\"");
}

}  // namespace
}  // namespace stormrend_oathfall_pc
