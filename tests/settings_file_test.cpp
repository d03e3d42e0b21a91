// The settings file: the INI readers, what each line sets, the first-run default, broken lines,
// and the filter line rewritten in place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/settings_file.hpp"
#include "test_support.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;

namespace {

// Follows a setting from INI text to PlayerSettings and back to disk. The first test runs two
// parsers through read_with, which flattens their callbacks into a Read so that whole results
// compare with ==. The next applies single lines to a PlayerSettings without any file. The later
// tests call load_settings, remember_filter and remember_language on files in a fresh TempDir, and
// check the settings, the file text and the messages gathered in one error stream. That stream
// accumulates, so a test expecting an exact message needs it empty beforehand.
struct Read {
    std::vector<std::string> entries;  // "section|name|value"
    // Zero when the parser met no fault, otherwise the first faulty line counted from 1. With "no
    // equals here" on the second line it is 2, and entries from later lines still arrive.
    int first_error = 0;
    bool operator==(const Read&) const = default;
};

template <typename Parse>
Read read_with(Parse parse, std::string_view text) {
    Read r;
    // The three views are joined into an owned string at once, so the entries do not depend on how
    // long the parser keeps its buffers.
    r.first_error = parse(text, [&](std::string_view s, std::string_view n, std::string_view v) {
        r.entries.push_back(std::string(s) + "|" + std::string(n) + "|" + std::string(v));
    });
    return r;
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The Windows build reads the file itself; on every text the two readers must agree.
TEST(SettingsFile, BuiltInReaderAgreesWithTheLibrary) {
    const std::string long_value(250, 'x');
    // The expected entries pin down the dialect: a colon separates like an equals sign, a
    // semicolon starts a comment after a space but stays in "c;not a comment", and the indented "
    // Space" yields a second entry for attack. A setting above the first header gets an empty
    // section name, and spaces inside the brackets are kept. After "[broken" the section is still
    // keys, so left lands there.
    const std::vector<std::pair<std::string, Read>> cases = {
        {"[keys]\nattack = X\n", {{"keys|attack|X"}, 0}},
        {"\xEF\xBB\xBF[keys]\r\nup=W\r\n", {{"keys|up|W"}, 0}},
        {"; comment\n# also\n\n[a]\nname : value ; inline\nb = c;not a comment\n",
         {{"a|name|value", "a|b|c;not a comment"}, 0}},
        {"[keys]\nattack = X\n  Space\n", {{"keys|attack|X", "keys|attack|Space"}, 0}},
        {"[keys]\nno equals here\nup = W\n[broken\nleft = A\n", {{"keys|up|W", "keys|left|A"}, 2}},
        {"top = 1\n[ spaced ]\nx =\n", {{"|top|1", " spaced |x|"}, 0}},
        {"[k]\nv = " + long_value + "\n", {}},  // split as the library splits long lines
    };
    for (const auto& [text, expected] : cases) {
        const Read library = read_with(parse_ini_text, text);
        const Read builtin = read_with(parse_ini_text_builtin, text);
        EXPECT_EQ(builtin, library) << text;
        // A default Read, as in the long-value case, means that no result is spelled out and
        // agreement between the two parsers is enough.
        if (!expected.entries.empty() || expected.first_error != 0) {
            EXPECT_EQ(library, expected) << text;
        }
    }
}

TEST(SettingsFile, EachLineSetsOneSettingOrSaysWhatIsWrong) {
    struct Case {
        std::string section, name, value;
        bool taken;
        std::vector<Key> attack;  // the attack keys afterwards
    };
    // Section, setting and key names match in any letter case, and spaces around commas are
    // dropped. A refused line changes nothing: "X,,Y" has one empty item, so even its valid X is
    // not taken and attack keeps its default, Space.
    const std::vector<Case> cases = {
        {"keys", "attack", "X", true, {Key::X}},
        {"Keys", "ATTACK", "x, space ,LeftCtrl", true, {Key::X, Key::Space, Key::LeftCtrl}},
        {"keys", "attack", "Return", true, {Key::Enter}},
        {"keys", "attack", "Spacebar", false, {Key::Space}},
        {"keys", "attack", "X,,Y", false, {Key::Space}},
        {"keys", "attack", "", false, {Key::Space}},
        {"keys", "kick", "X", false, {Key::Space}},
        {"sound", "attack", "X", false, {Key::Space}},
    };
    for (const auto& c : cases) {
        // A fresh object for each case, so a refused line shows the default keys and not those of
        // the case before.
        PlayerSettings settings;
        const auto fault = settings.apply(c.section, c.name, c.value);
        EXPECT_EQ(!fault.has_value(), c.taken) << c.name << " = " << c.value;
        EXPECT_EQ(settings.bindings.of(GameKey::Attack), c.attack) << c.name << " = " << c.value;
    }
    PlayerSettings settings;
    // apply returns a fault or nothing, so EXPECT_FALSE here means the line was taken and
    // EXPECT_TRUE further down means it was refused.
    EXPECT_FALSE(settings.apply("display", "filter", "Bilinear"));
    EXPECT_EQ(settings.filter, OutputFilter::Bilinear);
    EXPECT_TRUE(settings.apply("display", "filter", "smooth"));
    EXPECT_EQ(settings.filter, OutputFilter::Bilinear);
    EXPECT_TRUE(settings.apply("display", "zoom", "2"));

    // Every key has a name that reads back as itself.
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        // The cast relies on the Key values running without gaps from 0 to kKeyCount - 1. A key
        // added without a name that reads back fails here.
        EXPECT_EQ(key_from_name(key_name(static_cast<Key>(k))), static_cast<Key>(k)) << key_name(static_cast<Key>(k));
    }
}

TEST(SettingsFile, FirstRunWritesTheCommentedDefaultWhichReadsBackAsTheDefaults) {
    TempDir dir;
    // Neither of the two folders exists yet, so the first load has to create them before it can
    // write the default file.
    const auto file = dir / "config" / "stormrend-oathfall-pc" / "settings.ini";
    std::ostringstream err;
    const PlayerSettings first = load_settings(file, err);
    EXPECT_EQ(err.str(), "");
    const std::string written = file_text(file);
    EXPECT_EQ(written, default_settings_text());
    EXPECT_NE(written.find("; "), std::string::npos);
    EXPECT_NE(written.find("attack = Space\n"), std::string::npos);

    // This load parses the text written by the first one, which ties the default text to
    // KeyBindings::defaults(): changing one without the other fails the comparisons below.
    const PlayerSettings again = load_settings(file, err);
    EXPECT_EQ(err.str(), "") << "the default file has no broken line";
    EXPECT_EQ(again.bindings.keys, KeyBindings::defaults().keys);
    EXPECT_EQ(again.filter, OutputFilter::Auto);
    EXPECT_EQ(first.bindings.keys, again.bindings.keys);
    EXPECT_EQ(file_text(file), written) << "reading does not rewrite the file";
}

TEST(SettingsFile, BrokenLinesAreReportedOnceAndTheirKeysKeepTheDefault) {
    TempDir dir;
    const auto file = dir / "settings.ini";
    {
        // The inner block closes the stream, so the text has reached the file before load_settings
        // opens it.
        std::ofstream out(file);
        out << "[keys]\nattack = X\nup = Nope\njump = Z\nthis line is broken\nleft = A\ndown = A\n"
               "[display]\nfilter = nearest\n";
    }
    std::ostringstream err;
    const PlayerSettings s = load_settings(file, err);
    EXPECT_EQ(s.bindings.of(GameKey::Attack), std::vector<Key>{Key::X});
    EXPECT_EQ(s.bindings.of(GameKey::Up), std::vector<Key>{Key::Up});
    EXPECT_EQ(s.bindings.of(GameKey::Left), std::vector<Key>{Key::A});
    // Left still lists A among its keys, but the lookup from key to game key gives down, although
    // the left line comes first in the file. Line order does not decide it.
    EXPECT_EQ(s.bindings.game_key_of(Key::A), GameKey::Down) << "a shared key does the first game key";
    EXPECT_EQ(s.filter, OutputFilter::Nearest);
    const std::string text = err.str();
    const auto count = [&](std::string_view what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    // The exact total rules out extra reports, which the searches for single messages below would
    // miss.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    EXPECT_EQ(count("up = Nope"), 1u) << text;
    EXPECT_EQ(count("\"jump\""), 1u) << text;
    EXPECT_EQ(count("line 5 "), 1u) << text;
    EXPECT_EQ(count("A is bound to down, left; it does down"), 1u) << text;
}

TEST(SettingsFile, TheFilterLineIsRewrittenInPlace) {
    const std::string text = "; mine\n[keys]\nattack = X ; my key\n\n[display]\n; comment\nfilter = auto\n";
    EXPECT_EQ(with_setting(text, "display", "filter", "nearest"),
              "; mine\n[keys]\nattack = X ; my key\n\n[display]\n; comment\nfilter = nearest\n");
    // A section without the setting gets the new line directly below its header, and the last line
    // gains the newline it lacked.
    EXPECT_EQ(with_setting("[display]\n[keys]\nup = W", "display", "filter", "bilinear"),
              "[display]\nfilter = bilinear\n[keys]\nup = W\n");
    // The name counts only inside its own section, so the filter line under keys stays. The
    // missing section is appended after a blank line.
    EXPECT_EQ(with_setting("[keys]\nfilter = W\n", "display", "filter", "nearest"),
              "[keys]\nfilter = W\n\n[display]\nfilter = nearest\n");

    TempDir dir;
    const auto file = dir / "settings.ini";
    std::ostringstream err;
    (void)load_settings(file, err);
    remember_filter(file, OutputFilter::Bilinear, err);
    EXPECT_EQ(load_settings(file, err).filter, OutputFilter::Bilinear);
    // The file must equal the default text with that one line replaced, so a lost comment or a
    // moved line would show.
    EXPECT_EQ(file_text(file), with_setting(default_settings_text(), "display", "filter", "bilinear"));
    EXPECT_EQ(err.str(), "");
}

TEST(SettingsFile, TheLanguageChosenIsRememberedAndReadBack) {
    PlayerSettings s;
    EXPECT_FALSE(s.apply("Game", "language", "DE"));
    EXPECT_EQ(s.language, 2u);
    EXPECT_TRUE(s.apply("game", "language", "nl"));
    EXPECT_EQ(s.language, 2u) << "an unknown language keeps the one before";
    EXPECT_TRUE(s.apply("game", "tongue", "en"));

    TempDir dir;
    const auto file = dir / "settings.ini";
    std::ostringstream err;
    // This load also creates the default file, which leaves the language unset. Unset differs from
    // language 0, which is a real choice and is written below.
    EXPECT_EQ(load_settings(file, err).language, std::nullopt);
    remember_filter(file, OutputFilter::Nearest, err);
    // Language 4 comes first so that writing 0 has a line to replace. Ending on 0 also shows that
    // zero is stored and read back as a value.
    for (const std::uint32_t language : {4u, 0u}) {
        remember_language(file, language, err);
        const PlayerSettings read = load_settings(file, err);
        EXPECT_EQ(read.language, language);
        EXPECT_EQ(read.filter, OutputFilter::Nearest) << "the other settings stay";
    }
    const std::string text = file_text(file);
    EXPECT_NE(text.find("\n[game]\nlanguage = en\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("language = it"), std::string::npos) << "rewritten in place, not added twice";
    EXPECT_EQ(err.str(), "");
}

// The file where a player put it: behind symbolic links, the links stay and their end gets the
// text; a failed write leaves the old file.
TEST(SettingsFile, WritesGoThroughLinksAndNeverLoseTheOldFile) {
    TempDir dir;
    const auto folder = dir / "config";
    const auto file = folder / "settings.ini";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(dir / "dotfiles");
    const auto target = dir / "dotfiles" / "settings.ini";
    std::ofstream(target) << "[keys]\nattack = X\n";
    // The mode is set explicitly, so the comparison after the write does not depend on the umask
    // of the test run.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A relative link to a relative link to the file.
    std::filesystem::create_symlink("../dotfiles/link2.ini", file);
    // Each relative link counts from the folder that holds it. This one means
    // dotfiles/settings.ini; resolved from config instead, it would name the first link again and
    // loop.
    std::filesystem::create_symlink("settings.ini", dir / "dotfiles" / "link2.ini");

    std::ostringstream err;
    EXPECT_EQ(load_settings(file, err).bindings.of(GameKey::Attack), std::vector<Key>{Key::X});
    remember_filter(file, OutputFilter::Nearest, err);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dotfiles" / "link2.ini"));
    EXPECT_EQ(file_text(target), "[keys]\nattack = X\n\n[display]\nfilter = nearest\n");
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(load_settings(file, err).filter, OutputFilter::Nearest);

    // A link to a file that is not there yet: the first run writes the default at its end.
    const auto dangling = folder / "new.ini";
    // The link exists but its target does not, so the default text has to be created at the far
    // end without replacing the link.
    std::filesystem::create_symlink(dir / "dotfiles" / "new.ini", dangling);
    (void)load_settings(dangling, err);
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(file_text(dir / "dotfiles" / "new.ini"), default_settings_text());

    // The new text cannot be written beside the file: the old one stays, and the player is told.
    std::filesystem::create_directory(dir / "dotfiles" / "settings.ini.new");
    // The directory just created occupies the name settings.ini.new next to the link's target, so
    // the new text cannot be written there.
    const std::string before = file_text(target);
    remember_filter(file, OutputFilter::Bilinear, err);
    EXPECT_EQ(file_text(target), before);
    // The message names the path that was passed in, which is the link, and not the target it
    // leads to.
    EXPECT_EQ(err.str(), "settings: cannot write " + file.string() + "\n");
}

// A settings file that is not a plain file, or far too long, or full of faults: the window
// opens all the same, without waiting, with a short report.
TEST(SettingsFile, HostileFilesGiveTheDefaultsAndAShortReport) {
    TempDir dir;
    const auto pipe = dir / "pipe.ini";
    make_fifo(pipe);
    std::ostringstream err;
    PlayerSettings got;
    // Opening a pipe for reading normally blocks until a writer appears, hence the time limit. The
    // lambda fills got and err by reference, and the ASSERT ends the test before they are read if
    // the call did not return.
    ASSERT_TRUE(returns_within([&] { got = load_settings(pipe, err); }, 20, {pipe})) << "reading waited on a pipe";
    EXPECT_EQ(got.bindings.keys, KeyBindings::defaults().keys);
    EXPECT_EQ(err.str(), "settings: cannot read " + pipe.string() + " (not a regular file); the default keys are used\n");
    err.str("");
    ASSERT_TRUE(returns_within([&] { remember_filter(pipe, OutputFilter::Nearest, err); }, 20, {pipe}));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe)) << "the player's pipe is not replaced";
    EXPECT_NE(err.str().find("the filter is not remembered"), std::string::npos) << err.str();

    // 400,000 sections with a setting each: ten problems shown, the rest counted.
    const auto many = dir / "many.ini";
    {
        std::ofstream out(many);
        // Each section name is new and unknown, so each setting adds one problem: 400000 in all,
        // ten printed, 399990 left for the closing line, which makes eleven lines.
        for (int i = 0; i < 400000; ++i) out << "[s" << i << "]\nx = 1\n";
    }
    err.str("");
    (void)load_settings(many, err);
    const std::string text = err.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11) << text.substr(0, 2000);
    EXPECT_NE(text.find(many.string() + ": [s0] x = 1: there is no section \"s0\"\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(many.string() + ": 399990 more problems not shown (400000 in all)\n")) << text;

    // Larger than any settings file: not read at all.
    const auto huge = dir / "huge.ini";
    std::ofstream(huge) << "";
    // Growing the empty file to 2^30 bytes takes it far beyond the limit of 16777216, which is
    // 2^24, without writing the content out.
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
    err.str("");
    got = load_settings(huge, err);
    EXPECT_EQ(got.bindings.keys, KeyBindings::defaults().keys);
    EXPECT_EQ(err.str(), "settings: cannot read " + huge.string() + " (larger than 16777216 bytes); the default keys are used\n");
}
