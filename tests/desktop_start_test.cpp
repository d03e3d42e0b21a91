// The start without arguments, run as a real copy of the executable in a folder of its own (its
// "executable's folder") with home folders of its own; no display, so no window and no message
// box: what it chose is read from standard error. And the texts of its message boxes, and the
// command line a child program is started with on Windows.
#include <gtest/gtest.h>

#include <set>

#include "app/messages.hpp"
#include "platform/desktop.hpp"
#include "shell_fixture.hpp"
#include "test_support.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;
namespace fs = std::filesystem;

namespace {

// The game in bin/ of a fresh folder, with data/, config/ and home/ beside it.
struct Install {
    TempDir root;
    fs::path bin = root / "bin";
    fs::path exe = bin / "stormrend-oathfall-pc";

    Install() {
        fs::create_directories(bin);
        // A hard link is the executable itself under another name; across file systems, a copy.
        std::error_code ec;
        fs::create_hard_link(STORMREND_EXE, exe, ec);
        if (ec) fs::copy_file(STORMREND_EXE, exe);
    }
    // The user data folder as the game names it.
    fs::path data() const { return root / "data" / "stormrend-oathfall-pc"; }

    RunResult start(const std::string& xdg_data_home) const {
        return run_program(exe.string(), {}, root.path(),
                           {"XDG_DATA_HOME=" + xdg_data_home, "XDG_CONFIG_HOME=" + (root / "config").string(),
                            "HOME=" + (root / "home").string(), "DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11",
                            "STORMREND_MIDI=none",
                            // SDL's D-Bus library leaks a block when the video driver fails to start.
                            "ASAN_OPTIONS=detect_leaks=0"});
    }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(DesktopStart, PacksAreSearchedBesideTheExecutableThenInTheUserDataFolder) {
    enum Packs { None, Beside, EmptyBeside, InData, BesideAndInData, EmptyBesideAndInData };
    struct Case {
        const char* what;
        Packs packs;
        bool portable = false;
        bool writer = false;        // make-demo-packs beside the executable
        bool relative_xdg = false;  // XDG_DATA_HOME is not absolute: ~/.local/share counts
    };
    const Case cases[] = {
        {"beside the executable first", BesideAndInData},
        {"the user data folder", InData},
        {"a packs folder without packs is passed over", EmptyBesideAndInData},
        {"a relative XDG_DATA_HOME is not used", InData, false, false, true},
        {"portable: packs and saves beside the executable", Beside, true},
        {"none anywhere", EmptyBeside},
        {"none, the demo writer present", None, false, true},
        {"none, portable", None, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Install install;
        const fs::path home_data = install.root / "home" / ".local" / "share" / "stormrend-oathfall-pc";
        const fs::path data = c.relative_xdg ? home_data : install.data();
        const fs::path beside = install.bin / "packs", in_data = data / "packs";
        if (c.packs == Beside || c.packs == BesideAndInData) {
            fs::create_directories(beside);
            write_shell_fixture(beside);
        }
        if (c.packs == EmptyBeside || c.packs == EmptyBesideAndInData) {
            fs::create_directories(beside / "RP1");  // a folder, not a pack file
            write_bytes(beside / "notes.txt", {'x'});
        }
        if (c.packs == InData || c.packs == BesideAndInData || c.packs == EmptyBesideAndInData) {
            fs::create_directories(in_data);
            write_shell_fixture(in_data);
        }
        if (c.portable) write_bytes(install.bin / "portable.txt", {});
        if (c.writer) write_bytes(install.bin / "make-demo-packs", {'#', '!'});

        const auto r = install.start(c.relative_xdg ? "relative/data" : (install.root / "data").string());
        const fs::path data_folder = c.portable ? install.bin : data;
        const fs::path saves = c.portable ? install.bin / "saves" : data_folder;
        const fs::path settings = c.portable ? install.bin / "settings.ini"
                                             : install.root / "config" / "stormrend-oathfall-pc" / "settings.ini";
        EXPECT_TRUE(fs::exists(settings)) << "the settings file is written where it belongs";
        EXPECT_EQ(fs::exists(install.root / "config"), !c.portable);
        if (c.packs == None || c.packs == EmptyBeside) {
            // No display: the box cannot be shown, which answers as declining it.
            EXPECT_EQ(r.status, 2) << r.err;
            std::string folders = "  " + beside.string() + "\n";
            if (!c.portable) folders += "  " + in_data.string() + "\n";
            EXPECT_TRUE(contains(r.err, "into one of these folders:\n" + folders)) << r.err;
            EXPECT_EQ(contains(r.err, "or write the demo packs: " + (install.bin / "make-demo-packs").string() + " " +
                                          (data_folder / "packs").string() + "\n"),
                      c.writer)
                << r.err;
            EXPECT_FALSE(r.err.starts_with("packs: ") || contains(r.err, "\npacks: ")) << r.err;
            EXPECT_FALSE(fs::exists(data_folder / "packs" / "RP1")) << "nothing was written unasked";
            continue;
        }
        const fs::path found = c.packs == InData || c.packs == EmptyBesideAndInData ? in_data : beside;
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(contains(r.err, "packs: " + found.string() + "\nsaves: " + saves.string() + "\n")) << r.err;
        EXPECT_TRUE(fs::is_directory(saves));
        // It booted on those packs and got as far as the window system.
        EXPECT_TRUE(contains(r.err, "\nevent loop failed: ")) << r.err;
    }
}

TEST(DesktopStart, PortableModeMovesTheSettingsOfThePlayWindowToo) {
    Install install;
    write_bytes(install.bin / "portable.txt", {});
    TempDir packs;
    write_shell_fixture(packs.path());
    const auto r = run_program(install.exe.string(), {packs.path().string(), "--play-window", "2"}, {},
                               {"XDG_CONFIG_HOME=" + (install.root / "config").string(), "DISPLAY=", "WAYLAND_DISPLAY=",
                                "SDL_VIDEODRIVER=x11", "STORMREND_MIDI=none", "ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.starts_with("event loop failed: ")) << r.err;
    EXPECT_TRUE(fs::exists(install.bin / "settings.ini"));
    EXPECT_FALSE(fs::exists(install.root / "config"));
}

TEST(DesktopStart, MessagesInEveryLanguage) {
    const std::vector<std::string> folders = {"/a/packs", "/b/packs"};
    const std::string detail = "RP error: pack too short";
    std::set<std::string> seen;
    for (std::uint32_t language = 0; language < 6; ++language) {
        SCOPED_TRACE(language);
        const MessageBoxText offer = no_packs_message(language, folders, "/b/packs");
        const MessageBoxText plain = no_packs_message(language, folders, std::nullopt);
        ASSERT_TRUE(offer.choice);
        EXPECT_FALSE(plain.choice);
        EXPECT_NE(offer.choice->first, offer.choice->second);
        std::vector<std::string> texts = {offer.text, plain.text};
        for (const auto kind : {PlayFailureKind::Boot, PlayFailureKind::Window, PlayFailureKind::Stopped}) {
            texts.push_back(play_failure_message(language, kind, detail, "/c/packs").text);
        }
        texts.push_back(demo_failure_message(language, detail).text);
        for (const auto& text : texts) {
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
            EXPECT_TRUE(seen.insert(text).second) << "each language says each thing in its own words: " << text;
        }
        EXPECT_TRUE(contains(offer.text, "/a/packs\n/b/packs")) << offer.text;
        EXPECT_TRUE(contains(offer.text.substr(offer.text.find("/b/packs") + 8), "/b/packs")) << "the demo's folder";
        EXPECT_TRUE(contains(texts[2], detail) && contains(texts[2], "/c/packs")) << texts[2];
        for (std::size_t i = 3; i < texts.size(); ++i) EXPECT_TRUE(contains(texts[i], detail)) << texts[i];
    }
    // Not known, or not one of the six: English.
    EXPECT_EQ(no_packs_message(std::nullopt, folders, std::nullopt).text, no_packs_message(0, folders, std::nullopt).text);
    EXPECT_EQ(demo_failure_message(9, detail).text, demo_failure_message(0, detail).text);
}

TEST(DesktopStart, WindowsCommandLinesSplitBackIntoTheArguments) {
    struct Case {
        std::vector<std::wstring> args;
        std::wstring line;
    };
    const Case cases[] = {
        {{L"C:\\Games\\make-demo-packs.exe"}, L"\"C:\\Games\\make-demo-packs.exe\""},
        {{L"p.exe", L"C:\\Users\\Ann\\AppData\\Roaming\\x\\packs"}, L"\"p.exe\" C:\\Users\\Ann\\AppData\\Roaming\\x\\packs"},
        {{L"p.exe", L"C:\\My Games\\packs"}, L"\"p.exe\" \"C:\\My Games\\packs\""},
        // A trailing backslash inside quotes would escape the closing quote unless doubled.
        {{L"p.exe", L"C:\\My Games\\"}, L"\"p.exe\" \"C:\\My Games\\\\\""},
        {{L"p.exe", L"a\\\\b"}, L"\"p.exe\" a\\\\b"},
        {{L"p.exe", L""}, L"\"p.exe\" \"\""},
        {{L"p.exe", L"say \"hi\""}, L"\"p.exe\" \"say \\\"hi\\\"\""},
        {{L"p.exe", L"a\\\"b"}, L"\"p.exe\" \"a\\\\\\\"b\""},
        {{L"p.exe", L"tab\there", L"x"}, L"\"p.exe\" \"tab\there\" x"},
    };
    for (const auto& c : cases) EXPECT_EQ(windows_command_line(c.args), c.line);
}
