/*
 * Builds the two texts the program prints about itself. The help is one fixed literal, so nothing
 * in it follows the code: an option, default, key or variable changed elsewhere has to be changed
 * here by hand. The version text is put together on each call, because part of it depends on the
 * processor the program is running on. The system and processor names, by contrast, are fixed when
 * the program is built. Both functions only return a string and leave the printing to the caller.
 */
#include "app/help.hpp"

#include "assets/code_paths.hpp"
#include "shell/version.hpp"
#include "shell/window.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Chosen by the preprocessor, so it names the system the program was built for, not one detected
// at run time. _WIN32 is defined for 64-bit Windows too, so the first branch covers both widths.
// Any other system gets a neutral phrase that still reads well after "built for".
constexpr const char* kSystem =
#if defined(_WIN32)
    "Windows";
#elif defined(__linux__)
    "Linux";
#else
    "an unnamed system";
#endif

// The 64-bit x86 case is tested under two names because GCC and Clang define __x86_64__ while MSVC
// defines _M_X64. This is the build's target: a 32-bit x86 build still says x86 on a 64-bit
// processor. What the running processor offers is reported separately, by version_text.
constexpr const char* kProcessor =
#if defined(__x86_64__) || defined(_M_X64)
    "x86_64";
#elif defined(__aarch64__)
    "aarch64";
#elif defined(__i386__)
    "x86";
#else
    "an unnamed processor";
#endif

}  // namespace

// A raw literal: line breaks, indentation, quotes and the backslash in %USERPROFILE%\Pictures are
// printed as they stand, so escapes must not be added. The text begins right after the opening
// parenthesis to avoid a blank first line. It must not contain a closing parenthesis directly
// followed by a double quote, which would end the literal early. The promise that an unparsable
// number takes its default is kept by unsigned_or and signed_or, and the two forms of --replay
// mirror the test for --play-window in take_session_options.
std::string help_text() {
    return R"(usage: stormrend-oathfall-pc <dir-with-RP-files> [option] [arguments...]
       stormrend-oathfall-pc --help | --version
       stormrend-oathfall-pc
           without arguments: the game in a window, on the packs in packs/ beside the program,
           else in the user data folder's packs/ (saves there too; portable.txt beside the
           program keeps everything beside it); with none, it offers the demo packs

Position 1 is the pack directory, position 2 the option, positions 3 and later its arguments.
Every argument is optional; a number that does not parse takes its default.

Options:
  (none, or anything unlisted)                     list the packs
  --play-window [scale=3] [save-dir]               the game in a window
  --render-test [out-png=test-frame.png]           render a test frame from RP13
  --entities [level-id=9217]                       a level's entity list
  --play [level-id=9217] [keys] [out-prefix=../play-frame]
                                                   replay keys through one level
  --game [out-prefix=../game-frame] [keys] [save-dir]
                                                   replay menu keys through the shell
  --window [out-prefix=../window-frame] [scale=3] [keys] [save-dir]
                                                   the same, paced in real time
  --scene [level-id=9217] [x=0] [y=0] [out-prefix=../scene-frame]
                                                   a level scene at start poses
  --level [level-id=9217] [x=0] [y=0] [out-prefix=../level-frame]
                                                   a level's map, view and whole
  --levels [out-prefix=../level-all]               the first frame of every level
  --audio [out-dir=../audio]                       check and extract the songs
  --defs-all                                       parse every sprite definition
  --decode-all                                     decode every PNG sheet
  --replay FILE [out-prefix=../replay-frame]      play a recording headless: its trace, its last
                                                   frame, "replay matches: N ticks" (status 0) or
                                                   "replay diverged at tick N: ..." (status 1)
  --play-window [scale] [save-dir] --replay FILE   watch a recording in the window, in real time
                                                   (keys below); status 1 if it diverged; saves
                                                   go to save-dir only once a player takes over
  --record FILE (any position)                     with --play-window: the session into FILE
                                                   (watching: the recording's events, then what
                                                   is played after a takeover)
  --force (any position)                           --replay a recording made on other packs
  --hd (any position)                              --game and --scene use HD art when present
  --help                                           this text
  --version                                        the version and the build's platform

Keys of --game and --window: up, down, left, right, select, exit, attack, tick.
Keys of --play: left, right, unhold, down, release, up, attack, select, cycle, tick.

Environment:
  STORMREND_SEED       a 32-bit number: levels draw the same random numbers every run
  STORMREND_MIDI       none: no music; alsa: the ALSA sequencer; otherwise FluidSynth first
  STORMREND_SOUNDFONT  the General MIDI soundfont for FluidSynth
  STORMREND_TRACE      1: the play window traces states, level steps and events on standard error
  STORMREND_CODE_PATH  plain, sse2, avx2 or avx512: use no wider processor code than that
                       (results are the same; for measuring and checking)
  STORMREND_VIRTUAL_PAD  1: the play window attaches a virtual game controller (for tests;
                       SDL builds only), driven through STORMREND_VIRTUAL_PAD_FIFO
  XDG_CONFIG_HOME      where the settings file lives (default ~/.config; %APPDATA% on Windows)
  XDG_DATA_HOME        the user data folder's home (default ~/.local/share; %APPDATA% on Windows)
  XDG_PICTURES_DIR     where screenshots go (default: the pictures folder user-dirs.dirs names;
                       %USERPROFILE%\Pictures on Windows; else the save folder's screenshots/)

Settings file: <config>/stormrend-oathfall-pc/settings.ini, written with comments on the first
run of the play window. [keys] binds every key below; [display] filter = auto|bilinear|nearest;
[game] language = en|fr|de|es|it|pt, the language last chosen, for the program's own messages.

Keys of the play window (defaults):
  Arrows       move; in menus, choose        Up: jump in a level
  Space        attack in a level; select elsewhere
  Enter        select (weapon change in a level)
  Escape       back; in a level, the pause menu
  F11          fullscreen on or off          F10  output filter: auto, bilinear, nearest
  F12          screenshot (the frame and the picture as shown), its path printed
  M            music on or off (remembered)
  Backspace    held in a level: the level runs backwards, up to 10 seconds; let go to play on
  F5           quick save of the level being played (into the save directory)
  F9           quick load: that level again, as it was at F5 (also from the main menu)
  F8           capture: the session since the start written as a recording beside the
               screenshots, its path printed (for a bug report; --replay plays it)
  P            watching a recording: pause, or play on   Period  one tick on (paused)
  F            watching a recording: four times the speed, or back to real time
               Any other game key takes over: the recording stops, play goes on from there.
Game controllers (any in SDL's database; XInput on Windows):
  D-pad / left stick  arrows      A  jump; select in menus      X  attack (as Space)
  B            attack in a level; back in menus                 Y  select (weapon change)
  Start        pause menu in a level; select in menus           Back  back (as Escape)
  Left shoulder  held in a level: rewind (as Backspace)
Losing the window's focus while a level is played opens the pause menu and pauses the music.
)";
}

// Reports the processor code in use, not just the best available, so that a run narrowed by
// STORMREND_CODE_PATH can be recognised from this output.
std::string version_text() {
    // Made a std::string so that the remark below can be appended to it.
    std::string path(code_path_name(code_path()));
    // The remark appears only when the two paths differ. If their names are sse2 and avx2, the
    // line ends in "sse2 (the processor has avx2)"; when they are equal, the name stands alone.
    if (code_path() != best_code_path()) path += " (the processor has " + std::string(code_path_name(best_code_path())) + ")";
    // The std::string around program_version() makes the whole chain string concatenation; kSystem
    // and kProcessor are plain pointers, which cannot be added to a literal by themselves. The
    // result is three lines and, like the help text, ends with a line break, so a caller need not
    // add one.
    return "stormrend-oathfall-pc " + std::string(program_version()) + "\nbuilt for " + kSystem + " on " +
           kProcessor + ", window: " + window_system_name() + "\nprocessor code: " + path + "\n";
}

}  // namespace stormrend_oathfall_pc
