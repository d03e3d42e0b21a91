// Scripts started by trigger tiles, their line syntax, and the dialog box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_font.hpp"
#include "world/script.hpp"

using namespace stormrend_oathfall_pc;
namespace ts = stormrend_oathfall_pc::testing_support;

namespace {

// Gives an idle engine. A trigger lists its first string index, its number of lines and the two
// coordinates of its tile, in that order.
ScriptEngine engine(std::vector<std::string> strings, std::vector<ScriptTrigger> triggers) {
    ScriptEngine e;
    e.set_strings(std::move(strings));
    e.triggers = std::move(triggers);
    return e;
}

}  // namespace

TEST(Script, AllTilesOfAScriptAreUsedUpTogether) {
    ScriptEngine e = engine({"zero", "one", "two"}, {{1, 1, 3, 4}, {2, 1, 9, 9}, {1, 1, 5, 4}});
    EXPECT_EQ(e.check_trigger(7, 7).kind, ScriptEventKind::None);
    const ScriptEvent started = e.check_trigger(5, 4);
    EXPECT_EQ(started.kind, ScriptEventKind::Text);
    EXPECT_EQ(started.text, "one");
    EXPECT_EQ(e.text, "one");
    ASSERT_EQ(e.triggers.size(), 1u);
    EXPECT_EQ(e.triggers[0].start, 2u);
    EXPECT_EQ(e.check_trigger(9, 9).kind, ScriptEventKind::None) << "nothing starts while a script runs";
    // The script has a single line, already on screen, so the first advance ends it and clears the
    // text.
    EXPECT_EQ(e.advance().kind, ScriptEventKind::Ended);
    EXPECT_FALSE(e.active);
    EXPECT_FALSE(e.text.has_value());
    EXPECT_EQ(e.check_trigger(3, 4).kind, ScriptEventKind::None) << "the other tile went with it";
}

TEST(Script, ThreeLinesEndAfterThreeAdvances) {
    // Start 0 and count 3 cover indices 0 to 2, so "d" is not shown. The trigger itself shows the
    // first line, and the third advance finds no line left.
    ScriptEngine e = engine({"a", "b", "c", "d"}, {{0, 3, 1, 1}});
    EXPECT_EQ(e.advance().kind, ScriptEventKind::None) << "idle";
    EXPECT_EQ(e.check_trigger(1, 1).text, "a");
    EXPECT_EQ(e.advance().text, "b");
    EXPECT_EQ(e.advance().text, "c");
    EXPECT_EQ(e.advance().kind, ScriptEventKind::Ended);
    EXPECT_FALSE(e.active);
    EXPECT_FALSE(e.text.has_value());
    EXPECT_EQ(e.advance().kind, ScriptEventKind::None);

    // Cancelling drops the dialog at once.
    ScriptEngine c = engine({"a", "b"}, {{0, 2, 1, 1}});
    c.check_trigger(1, 1);
    // A cancelled script reports no Ended event: the next advance gives None, as on an idle
    // engine, and "b" is not shown.
    c.cancel();
    EXPECT_FALSE(c.active);
    EXPECT_FALSE(c.text.has_value());
    EXPECT_EQ(c.advance().kind, ScriptEventKind::None);
}

TEST(Script, LineSyntax) {
    struct Case {
        std::string line;
        ScriptEventKind kind;
        std::optional<std::string> text;
        std::optional<std::int32_t> weapon;
    } const cases[] = {
        {"*", ScriptEventKind::LevelComplete, std::nullopt, std::nullopt},
        {"*Onward", ScriptEventKind::Text, "Onward", std::nullopt},
        {"**", ScriptEventKind::Text, "*", std::nullopt},
        {"!anything", ScriptEventKind::Sequence, "before", std::nullopt},  // the text on screen stays
        {"^5Blade", ScriptEventKind::Text, "Blade", 1},
        {"^4", ScriptEventKind::Text, "", 0},
        {"^9x", ScriptEventKind::Text, "x", 5},
        {"^3No", ScriptEventKind::Text, "No", std::nullopt},
        {"^:No", ScriptEventKind::Text, "No", std::nullopt},
        {"^", ScriptEventKind::Text, "", std::nullopt},
        {"^\xC3\xA9t\xC3\xA9", ScriptEventKind::Text, "t\xC3\xA9", std::nullopt},  // a whole character goes
        {"@31", ScriptEventKind::Text, "@31", std::nullopt},  // not a first line: ordinary
        {"", ScriptEventKind::Text, "", std::nullopt},
        {"plain text", ScriptEventKind::Text, "plain text", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The tested line is the second of three, reached by an advance. A first line would not
        // do, since there '@' has its own meaning.
        ScriptEngine e = engine({"x", "before", c.line, "after"}, {{1, 3, 0, 0}});
        ASSERT_EQ(e.check_trigger(0, 0).text, "before");
        const ScriptEvent event = e.advance();
        EXPECT_EQ(event.kind, c.kind);
        EXPECT_EQ(e.text, c.text);
        // A level-complete case has no text to dereference, and a sequence event leaves the
        // earlier line in the engine, so the event's own text is compared only for Text.
        if (c.kind == ScriptEventKind::Text) {
            EXPECT_EQ(event.text, *c.text);
        }
        EXPECT_EQ(e.weapon_request, c.weapon);
        // A level-complete line stops the script even though "after" is still to come.
        EXPECT_EQ(e.active, c.kind != ScriptEventKind::LevelComplete);
        if (e.active) {
            EXPECT_EQ(e.advance().text, "after");
        }
    }
}

TEST(Script, BossBarLinesLatchWithoutStartingAScript) {
    struct Case {
        std::string line;
        std::int32_t action;
        bool facing_right;
    } const cases[] = {
        {"@31", 3, true}, {"@3", 3, false}, {"@30", 3, false}, {"@", 0, false}, {"@x1", 0, true}, {"@7\xC3\xA9", 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptEngine e = engine({"x", c.line, "y"}, {{1, 2, 4, 4}});
        EXPECT_EQ(e.check_trigger(4, 4).kind, ScriptEventKind::BossBar);
        EXPECT_TRUE(e.boss_bar_latched);
        EXPECT_EQ(e.boss_bar_action, c.action);
        EXPECT_EQ(e.boss_bar_facing_right, c.facing_right);
        EXPECT_FALSE(e.active);
        EXPECT_FALSE(e.text.has_value());
        EXPECT_EQ(e.triggers.size(), 1u) << "the trigger stays";
        // The latch makes the event fire once per visit to the tile, although the trigger stays in
        // the list.
        EXPECT_EQ(e.check_trigger(4, 4).kind, ScriptEventKind::None) << "already latched";
        EXPECT_TRUE(e.boss_bar_latched);
        // A check on a tile without a trigger is what clears the latch, so checks must go on after
        // the bar appears. Returning to the tile then fires the event again.
        EXPECT_EQ(e.check_trigger(5, 4).kind, ScriptEventKind::None);
        EXPECT_FALSE(e.boss_bar_latched) << "leaving the tile hides the bar";
        EXPECT_EQ(e.check_trigger(4, 4).kind, ScriptEventKind::BossBar);
    }
}

TEST(Script, LinesBeyondTheTableReadAsEmpty) {
    // A trigger whose start lies beyond the table, and a "@" check on a line that is not there.
    ScriptEngine e = engine({"only"}, {{5, 2, 1, 1}, {0, 3, 2, 2}});
    ScriptEvent event = e.check_trigger(1, 1);
    EXPECT_EQ(event.kind, ScriptEventKind::Text);
    EXPECT_EQ(event.text, "");
    EXPECT_EQ(e.advance().text, "");
    EXPECT_EQ(e.advance().kind, ScriptEventKind::Ended);
    EXPECT_EQ(e.check_trigger(2, 2).text, "only");
    EXPECT_EQ(e.advance().text, "");

    // A count that would carry past the last index stops there instead of wrapping to 0.
    ScriptEngine wide = engine({"a"}, {{0xFFFFFFF0u, 0xFFFFFFF0u, 0, 0}});
    // A plain 32-bit sum would be 0xFFFFFFE0, below the start of 0xFFFFFFF0; with the end held at
    // the maximum, the script still has lines to run.
    EXPECT_EQ(wide.check_trigger(0, 0).kind, ScriptEventKind::Text);
    EXPECT_EQ(wide.end, 0xFFFFFFFFu);
    EXPECT_TRUE(wide.active);
}

TEST(Script, AnEmptyScriptEndsAtOnce) {
    ScriptEngine e = engine({"a"}, {{0, 0, 0, 0}});
    // With count 0 the end equals the start, so "a" is not shown, yet the trigger is used up.
    EXPECT_EQ(e.check_trigger(0, 0).kind, ScriptEventKind::Ended);
    EXPECT_FALSE(e.active);
    EXPECT_TRUE(e.triggers.empty());
}

TEST(DialogWrap, BreaksAtSpacesAndLineFeeds) {
    const Font font = ts::code_font();
    const std::string word13(13, 'b'), word14(14, 'b'), long_word(40, 'w');
    const std::string line20(20, 'a');  // 120 pixels; a space is 8, each letter 6
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } const cases[] = {
        {"", {""}},
        {line20 + " " + word13, {line20 + " " + word13}},  // exactly 206 fits
        {line20 + " " + word14, {line20, word14}},          // 212 does not
        {"ab " + long_word + " cd", {"ab", long_word, "cd"}},  // too wide alone, still unbroken
        {long_word, {long_word}},
        {"a  b", {"a  b"}},  // two spaces make an empty word
        {"one\n\ntwo", {"one", "", "two"}},
        {"end\n", {"end", ""}},
        {" x", {"x"}},  // the empty first word leaves the line empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrap_dialog_text(font, c.text), c.lines);
    }
    // Ties the boundary case to the font: if glyph widths changed, that case would no longer sit
    // exactly on the limit.
    EXPECT_EQ(font.width(line20 + " " + word13), 206);
}

TEST(DialogBox, BoxTextAndSelectAtEveryScale) {
    const Font font = ts::code_font();
    for (std::uint32_t s : {1u, 4u}) {
        SCOPED_TRACE(s);
        Framebuffer fb = Framebuffer::game_scaled(s);
        fb.clear(0xFF123456u);
        // At 6 pixels a letter, 31 letters, a space and "two" take 186 + 8 + 18 = 212 pixels,
        // which forces "two" onto a second line.
        const std::string first(31, 'M'), second = "two";
        draw_dialog_box(Graphics::for_framebuffer(fb), fb, font, first + " " + second);
        const auto at = [&](std::int32_t x, std::int32_t y) { return fb.pixels[std::size_t(y) * fb.width + std::size_t(x)]; };
        // Reads the top left device pixel of a game pixel: at scale 4, (17, 55) is read at (68,
        // 220).
        const auto game = [&](std::int32_t x, std::int32_t y) { return at(x * std::int32_t(s), y * std::int32_t(s)); };
        // The box covers 12..222 by 30..299, inclusive.
        EXPECT_EQ(at(12 * s, 30 * s), 0xFF000000u);
        // The far edges are tested to the device pixel: at scale 4 the last covered pixel is (891,
        // 1199), not merely the start of game pixel (222, 299).
        EXPECT_EQ(at(223 * s - 1, 300 * s - 1), 0xFF000000u);
        EXPECT_EQ(at(12 * s - 1, 30 * s), 0xFF123456u);
        EXPECT_EQ(at(223 * s, 299 * s), 0xFF123456u);
        EXPECT_EQ(at(12 * s, 30 * s - 1), 0xFF123456u);
        EXPECT_EQ(at(12 * s, 300 * s), 0xFF123456u);
        // 'M' (77) is 1 + 77 % 7 = 1 pixel tall; "two" on the next line starts with 't' (116), 5 tall.
        EXPECT_EQ(game(17, 55), ts::kCodeFontInk);
        EXPECT_EQ(game(16, 55), 0xFF000000u);
        EXPECT_EQ(game(17, 56), 0xFF000000u);
        // The second line starts 12 pixels below the first, so the five rows of 't' are 67 to 71.
        EXPECT_EQ(game(17, 67), ts::kCodeFontInk);
        EXPECT_EQ(game(17, 71), ts::kCodeFontInk);
        EXPECT_EQ(game(17, 72), 0xFF000000u);
        // "Select" ends at 220: its last glyph 't' inks 214..218 (advance 6, ink 5).
        const std::int32_t select_x = 220 - font.width("Select");
        EXPECT_EQ(game(select_x, 290), ts::kCodeFontInk);
        EXPECT_EQ(game(select_x - 1, 290), 0xFF000000u);
        EXPECT_EQ(game(218, 290), ts::kCodeFontInk);
        EXPECT_EQ(game(219, 290), 0xFF000000u);
    }
}
