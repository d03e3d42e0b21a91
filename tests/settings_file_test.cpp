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

struct Read {
    std::vector<std::string> entries;  // "section|name|value"
    int first_error = 0;
    bool operator==(const Read&) const = default;
};

template <typename Parse>
Read read_with(Parse parse, std::string_view text) {
    Read r;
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
        PlayerSettings settings;
        const auto fault = settings.apply(c.section, c.name, c.value);
        EXPECT_EQ(!fault.has_value(), c.taken) << c.name << " = " << c.value;
        EXPECT_EQ(settings.bindings.of(GameKey::Attack), c.attack) << c.name << " = " << c.value;
    }
    PlayerSettings settings;
    EXPECT_FALSE(settings.apply("display", "filter", "Bilinear"));
    EXPECT_EQ(settings.filter, OutputFilter::Bilinear);
    EXPECT_TRUE(settings.apply("display", "filter", "smooth"));
    EXPECT_EQ(settings.filter, OutputFilter::Bilinear);
    EXPECT_TRUE(settings.apply("display", "zoom", "2"));

    // Every key has a name that reads back as itself.
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        EXPECT_EQ(key_from_name(key_name(static_cast<Key>(k))), static_cast<Key>(k)) << key_name(static_cast<Key>(k));
    }
}

TEST(SettingsFile, FirstRunWritesTheCommentedDefaultWhichReadsBackAsTheDefaults) {
    TempDir dir;
    const auto file = dir / "config" / "stormrend-oathfall-pc" / "settings.ini";
    std::ostringstream err;
    const PlayerSettings first = load_settings(file, err);
    EXPECT_EQ(err.str(), "");
    const std::string written = file_text(file);
    EXPECT_EQ(written, default_settings_text());
    EXPECT_NE(written.find("; "), std::string::npos);
    EXPECT_NE(written.find("attack = Space\n"), std::string::npos);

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
        std::ofstream out(file);
        out << "[keys]\nattack = X\nup = Nope\njump = Z\nthis line is broken\nleft = A\ndown = A\n"
               "[display]\nfilter = nearest\n";
    }
    std::ostringstream err;
    const PlayerSettings s = load_settings(file, err);
    EXPECT_EQ(s.bindings.of(GameKey::Attack), std::vector<Key>{Key::X});
    EXPECT_EQ(s.bindings.of(GameKey::Up), std::vector<Key>{Key::Up});
    EXPECT_EQ(s.bindings.of(GameKey::Left), std::vector<Key>{Key::A});
    EXPECT_EQ(s.bindings.game_key_of(Key::A), GameKey::Down) << "a shared key does the first game key";
    EXPECT_EQ(s.filter, OutputFilter::Nearest);
    const std::string text = err.str();
    const auto count = [&](std::string_view what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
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
    EXPECT_EQ(with_setting("[display]\n[keys]\nup = W", "display", "filter", "bilinear"),
              "[display]\nfilter = bilinear\n[keys]\nup = W\n");
    EXPECT_EQ(with_setting("[keys]\nfilter = W\n", "display", "filter", "nearest"),
              "[keys]\nfilter = W\n\n[display]\nfilter = nearest\n");

    TempDir dir;
    const auto file = dir / "settings.ini";
    std::ostringstream err;
    (void)load_settings(file, err);
    remember_filter(file, OutputFilter::Bilinear, err);
    EXPECT_EQ(load_settings(file, err).filter, OutputFilter::Bilinear);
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
    EXPECT_EQ(load_settings(file, err).language, std::nullopt);
    remember_filter(file, OutputFilter::Nearest, err);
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
