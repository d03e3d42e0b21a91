// The demo levels played through the real executable's "--play" replays, with the level's
// random generator seeded: every level is finished by a key list that walks, jumps, climbs, pushes,
// pulls levers and fights its way to the exit, and the player's state at the end is pinned; the
// arena's foes of every class can be beaten; "--levels" loads all eleven.
//
// The key lists are written compactly: "tick*40" stands for forty "tick" items.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "assets/files.hpp"
#include "assets/png.hpp"
#include "demo_pack_dir.hpp"
#include "test_support.hpp"

#ifdef STORMREND_MAKE_DEMO_PACKS

namespace stormrend_oathfall_pc {
namespace {

using testing_support::run_game_exe;
using testing_support::run_program;
using testing_support::TempDir;

struct Replay {
    std::uint32_t id;
    const char* name;
    std::uint32_t next_level;
    const char* keys;
    const char* final_state;  // the "player final" line up to its file name
};

// One finishing replay per level, in the order the game plays them.
const Replay kReplays[] = {
    {9217, "Drowned Gate", 1,
        "select right tick*64 select*2 right tick*8 unhold tick right up tick*14 right tick*5 right tick*2 "
        "unhold tick right up tick*24 up tick*14 select*2 right tick*14 right tick*3 right tick*2 unhold tick "
        "right up tick*16 up tick*14 right tick*68 right tick*18 right tick*10 right tick*8 unhold tick right "
        "up tick*22 unhold tick*2 up tick*14 right tick*5 right tick unhold tick right up tick*22 unhold "
        "tick*2 up tick*14 right tick*2 right tick unhold tick right up tick*22 unhold tick*2 up tick*14 "
        "right tick*3 right tick unhold tick right up tick*22 unhold tick*2 up tick*14 right tick*2 right "
        "tick unhold tick right up tick*22 unhold tick*12 right tick*21 select*2 right tick*17 right tick "
        "unhold tick right up tick*6 up tick*20 right tick*23 select*2 right tick*11 unhold tick right tick*2 "
        "unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 "
        "right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*72 select*2 "
        "right tick*10 unhold tick",
        "player final: ga=1640 gb=256 action=0 visual=0 cam=(1552,0) health=1012/1024 gold=12 orbs=0 completed=true died=false intro=false"},
    {19456, "Emberfall Road", 2,
        "select right tick*76 select*2 right tick*12 unhold tick right up tick*8 up tick*9 up tick*9 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*23 right "
        "tick*18 right tick*5 unhold tick right tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*32 "
        "right tick unhold tick right tick*15 right tick*13 right tick*12 select*2 right tick*9 unhold tick "
        "left tick*11 left tick unhold tick right tick unhold tick right up tick*16 unhold tick*2 right "
        "tick*4 right tick unhold tick right up tick*16 unhold tick*2 left tick*3 left tick unhold tick right "
        "tick*2 right tick unhold tick right up tick*16 unhold tick*2 unhold tick right up tick*16 unhold "
        "tick*2 left tick*3 left tick unhold tick right tick*2 right tick unhold tick right up tick*16 unhold "
        "tick*2 left tick*3 left tick unhold tick right tick*2 right tick unhold tick right up tick*16 unhold "
        "tick*2 left tick*3 left tick unhold tick right tick*2 right tick unhold tick right up tick*16 unhold "
        "tick*2 right tick*21 right tick unhold tick right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 "
        "right tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*12 right tick*36 select*2 right tick*19 right tick*7 unhold tick*21 down tick*2 release "
        "tick*24 down tick*2 release tick*24 down tick*2 release tick*24 down tick*2 release tick*24 down "
        "tick*2 release tick*24 right tick*42 right tick unhold tick right tick unhold attack tick*3 attack "
        "tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*12 right tick*44 select*2 right tick*13 right tick unhold tick",
        "player final: ga=1523 gb=704 action=0 visual=0 cam=(1360,432) health=988/1024 gold=36 orbs=0 completed=true died=false intro=false"},
    {20480, "Hollow Bell", 3,
        "select right tick*37 select*2 right tick*5 unhold tick right tick*8 unhold tick right tick*14 unhold "
        "tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick unhold tick right "
        "tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick unhold tick up tick*16 right "
        "up tick*16 unhold tick right tick*16 select*3 right tick*4 unhold tick right tick*12 unhold tick*20 "
        "right tick*21 right tick*13 right tick*2 unhold tick left tick*11 unhold tick right tick*14 unhold "
        "tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick up tick*28 left "
        "tick*13 left tick*11 left tick*4 unhold tick*11 right tick*2 right tick unhold tick right tick*7 "
        "unhold tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick right "
        "tick*14 unhold tick right tick*14 unhold tick unhold tick up tick*16 right up tick*16 unhold tick "
        "right tick*22 select*2 right tick*10 unhold tick right tick*11 unhold tick right tick*14 unhold tick "
        "right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold "
        "tick right tick*14 unhold tick unhold tick up tick*24 right up tick*16 unhold tick right tick unhold "
        "tick right up tick*16 up tick*14 unhold tick right tick*27 right tick unhold tick right tick*2 "
        "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 "
        "attack tick*3 attack tick*3 attack tick*12 right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold "
        "attack tick*3 attack tick*3 attack tick*3 attack tick*12 left tick*10 left tick unhold tick right "
        "tick*3 right tick unhold tick right tick*40 select*2 right tick*11 unhold tick",
        "player final: ga=1340 gb=400 action=0 visual=0 cam=(1200,134) health=1000/1024 gold=18 orbs=2 completed=true died=false intro=false"},
    {21504, "Glass Marsh", 4,
        "select right tick*70 select*2 right tick*26 unhold tick down tick release tick*14 right tick*40 "
        "select*2 right tick*10 unhold tick unhold tick right tick*7 right tick unhold tick unhold tick right "
        "up tick*22 unhold tick*2 up tick*14 right tick*20 right tick*9 right tick*2 unhold tick left tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack "
        "tick*3 attack tick*3 attack tick*12 right tick*36 select*2 right tick*4 unhold tick right up tick*8 "
        "up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*33 right tick*15 unhold tick "
        "down tick release tick*14 right tick*50 right tick*27 unhold tick right tick*47 select*2 right "
        "tick*27 unhold tick right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold "
        "right tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right "
        "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick unhold attack "
        "tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 "
        "attack tick*3 attack tick*12 right tick*21 right tick unhold tick down tick release tick*14 right "
        "tick*61 select*2 right tick*31 select*2 right tick*11 unhold tick",
        "player final: ga=1660 gb=480 action=0 visual=0 cam=(1520,208) health=964/1024 gold=36 orbs=0 completed=true died=false intro=false"},
    {22528, "Ironroot Mines", 5,
        "select right tick*75 select*2 right tick*15 unhold tick right tick unhold attack tick*3 attack "
        "tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*12 right tick*61 right tick unhold tick right tick unhold attack tick*3 attack tick*3 "
        "attack tick*3 attack tick*6 right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*29 "
        "right tick unhold tick right tick*15 right tick*9 unhold tick*11 right tick*29 select*2 right "
        "tick*21 right tick*5 unhold tick right tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*2 "
        "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 "
        "right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack "
        "tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*27 right tick unhold tick right tick*18 "
        "select*3 right tick*11 unhold tick right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold "
        "attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack "
        "tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick*2 unhold left tick*2 unhold "
        "left tick*2 unhold left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right "
        "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold "
        "attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 "
        "attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 "
        "left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left "
        "tick*2 unhold left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack "
        "tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick*2 unhold left tick*2 unhold "
        "left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack "
        "tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*4 right tick unhold tick right tick*30 "
        "right tick unhold tick right up tick*8 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 "
        "up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*23 right tick*23 right "
        "tick*5 select*2 right tick*4 unhold tick right tick*2 unhold right tick*2 unhold right tick*2 unhold "
        "right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack "
        "tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*31 select*2 right tick*8 unhold tick "
        "right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold "
        "right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack "
        "tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 "
        "attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 select*2 left "
        "tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick unhold attack "
        "tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack "
        "tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left "
        "tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 "
        "attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack "
        "tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right "
        "tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*19 "
        "right tick unhold tick",
        "player final: ga=1860 gb=336 action=0 visual=0 cam=(1680,64) health=706/1024 gold=121 orbs=10 completed=true died=false intro=false"},
    {23552, "Stormwatch", 6,
        "select right tick*50 select*2 right tick*6 unhold tick right up tick*16 unhold tick*2 right tick*12 "
        "right tick unhold tick right up tick*16 unhold tick*2 right tick*11 right tick unhold tick right up "
        "tick*16 unhold tick*2 right tick*11 right tick unhold tick right up tick*16 unhold tick*2 up tick*14 "
        "right tick*4 right tick select*2 unhold tick left tick*2 left tick unhold tick left up tick*16 "
        "unhold tick*2 left tick*11 left tick unhold tick left up tick*16 unhold tick*2 left tick*37 left "
        "tick*2 unhold tick left up tick*8 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up "
        "tick*33 right tick*4 unhold tick right up tick*6 up tick*18 unhold tick*3 right tick*5 right tick "
        "unhold tick right up tick*16 unhold tick*2 right tick*7 right tick unhold tick right up tick*16 "
        "unhold tick*2 up tick*18 right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack "
        "tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right "
        "tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 left tick*15 left tick unhold "
        "tick left up tick*16 unhold tick*2 left tick*23 left tick unhold tick left up tick*8 up tick*9 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*25 left tick*2 unhold left tick*2 "
        "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
        "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
        "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick unhold attack tick*3 "
        "attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack "
        "tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*6 left tick*2 unhold left tick*2 unhold left tick unhold attack tick*3 attack tick*3 attack "
        "tick*3 attack tick*12 right tick*34 right tick*2 unhold tick right up tick*16 unhold tick*2 right "
        "tick*11 right tick unhold tick right up tick*16 unhold tick*2 right tick*12 right tick unhold tick "
        "right up tick*16 unhold tick*2 left tick*8 left tick unhold tick left up tick*16 unhold tick*2 left "
        "tick*16 left tick unhold tick left up tick*16 unhold tick*2 right tick unhold tick right up tick*16 "
        "unhold tick*2 right tick*13 right tick unhold tick right up tick*16 unhold tick*2 right tick*18 "
        "unhold tick right up tick*16 unhold tick*2 right tick*24 select*2 right tick*15 unhold tick",
        "player final: ga=559 gb=224 action=0 visual=0 cam=(400,0) health=912/1024 gold=30 orbs=0 completed=true died=false intro=false"},
    {24576, "Ashen Library", 7,
        "select right tick*67 select*2 right tick*35 right tick*13 unhold tick right up tick*10 up tick*9 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*31 right "
        "tick*63 right tick*13 unhold tick right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*84 select*2 right tick*60 "
        "right tick*13 unhold tick right up tick*4 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*31 right tick*21 unhold tick down tick "
        "release tick*14 left tick*24 left tick unhold tick left up tick*22 unhold tick*2 left tick*2 unhold "
        "left tick*2 unhold left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left "
        "tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 "
        "attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*12 left tick*31 left tick*8 left tick*6 unhold tick left tick*4 unhold tick left tick*14 "
        "unhold tick left tick*14 unhold tick left tick*14 unhold tick left tick*14 unhold tick left tick*14 "
        "unhold tick left tick*14 unhold tick left tick*14 unhold tick left tick*14 unhold tick unhold tick "
        "up tick*16 left tick*2 unhold tick left up tick*16 unhold tick*2 left tick*5 left tick*3 unhold "
        "tick*71 right tick*104 right tick*31 right tick unhold tick*31 left tick*175 left tick*6 unhold "
        "tick*31 right tick*178 right tick*39 unhold tick right tick*2 unhold right tick*2 unhold right "
        "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick unhold attack "
        "tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 "
        "attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*12 right tick*13 right tick unhold tick right tick*55 select*2 right tick*18 right tick*4 "
        "unhold tick*71 right tick*32 select*2 right tick*14 unhold tick",
        "player final: ga=1529 gb=608 action=0 visual=0 cam=(1360,336) health=1152/1216 gold=92 orbs=0 completed=true died=false intro=false"},
    {25600, "Bridge of Oaths", 8,
        "select right tick*67 select*3 right tick*11 right tick*5 unhold tick right tick*2 unhold right "
        "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*44 right tick unhold tick "
        "right up tick*22 unhold tick*2 up tick*14 right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack "
        "tick*3 attack tick*12 right tick*24 right tick*2 unhold tick right tick*25 select*3 right tick*7 "
        "right tick unhold tick right tick*21 right tick*10 unhold tick attack*12 tick*4 right tick*2 unhold "
        "right tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 "
        "attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick*2 unhold left tick*2 unhold "
        "left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack "
        "tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*26 right tick unhold tick right up "
        "tick*22 unhold tick*2 up tick*14 right tick*25 right tick*12 unhold tick left tick*2 unhold left "
        "tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left "
        "tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick unhold attack "
        "tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack "
        "tick*3 attack tick*12 right tick*51 right tick unhold tick right tick*12 select*3 right tick*10 "
        "right tick*4 unhold tick*7 right tick*14 right tick unhold tick attack tick*20 right tick*30 right "
        "tick unhold tick right tick*15 right tick unhold tick right up tick*22 unhold tick*2 up tick*14 "
        "right tick*38 select*2 right tick*9 unhold tick right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 "
        "right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack "
        "tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack "
        "tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right "
        "tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick*2 unhold right tick*2 "
        "unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold "
        "attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack "
        "tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold "
        "attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick*2 unhold left tick*2 unhold left "
        "tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 "
        "attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 "
        "right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*46 select*2 "
        "right tick*6 unhold tick",
        "player final: ga=2139 gb=352 action=0 visual=0 cam=(2000,86) health=728/1024 gold=123 orbs=3 completed=true died=false intro=false"},
    {26624, "Riven Spire", 9,
        "select right tick*105 select*2 right tick*65 right tick*13 unhold tick right tick*2 unhold right "
        "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 "
        "attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*12 right tick*13 right tick unhold tick right tick*8 unhold tick right tick*14 unhold tick "
        "right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold "
        "tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 "
        "unhold tick right tick*14 unhold tick unhold tick up tick*16 right tick unhold tick right up tick*16 "
        "unhold tick*2 right tick*7 right tick unhold tick down tick release tick*14 right tick*40 right tick "
        "unhold tick right up tick*4 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*25 left up tick*24 unhold tick*4 left tick "
        "unhold up tick*26 left tick*34 left tick unhold tick left tick*2 unhold left tick*2 unhold left "
        "tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick unhold attack "
        "tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack "
        "tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 left "
        "tick*36 select*2 left tick*18 unhold tick left tick*2 unhold left tick*2 unhold left tick*2 unhold "
        "left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left "
        "tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack "
        "tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold "
        "attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack "
        "tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 "
        "attack tick*3 attack tick*3 attack tick*12 right tick*29 right tick unhold tick left tick*3 left "
        "tick unhold tick left tick*77 left tick*14 unhold tick unhold tick left up tick*16 unhold tick*2 "
        "left tick*29 left tick unhold tick left up tick*16 unhold tick*2 right tick*5 right tick unhold tick "
        "right up tick*16 unhold tick*2 right tick*6 right tick unhold tick left tick*2 left tick unhold tick "
        "left up tick*16 unhold tick*2 right tick*2 right tick unhold tick right up tick*16 unhold tick*2 up "
        "tick*14 right tick*27 right tick*5 unhold tick right tick*25 right tick*3 unhold tick*51 right "
        "tick*45 right tick unhold tick right tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold "
        "attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick*2 unhold right tick*2 unhold "
        "right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick unhold "
        "attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick*2 unhold right tick*2 unhold "
        "right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold "
        "right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack "
        "tick*3 attack tick*3 attack tick*12 right tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*12 right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*18 right tick*8 "
        "right tick*6 unhold tick right tick*20 right tick unhold tick right up tick*4 up tick*9 up tick*9 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up "
        "tick*9 up tick*9 up tick*25 right tick*13 right tick*3 unhold tick right tick*2 unhold right tick*2 "
        "unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 "
        "right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack "
        "tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 "
        "attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold "
        "attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 "
        "attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 "
        "left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack "
        "tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack "
        "tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right "
        "tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick*2 unhold right tick*2 "
        "unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold "
        "attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*32 select*2 right tick*20 unhold "
        "tick",
        "player final: ga=1040 gb=224 action=0 visual=0 cam=(880,0) health=548/1024 gold=179 orbs=3 completed=true died=false intro=false"},
    {27648, "Thunder Crown", 10,
        "select right tick*50 select*2 right tick*14 unhold tick right tick unhold attack tick*3 attack "
        "tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right "
        "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
        "tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*27 right tick unhold tick "
        "right tick*7 right tick unhold tick down tick release tick*14 right tick*38 right tick unhold tick "
        "right tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 "
        "attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 "
        "attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick "
        "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*16 right tick unhold tick "
        "right up tick*4 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*25 right "
        "tick*17 right tick*3 unhold tick right tick*2 unhold right tick unhold attack tick*3 attack tick*3 "
        "attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
        "tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*46 "
        "right tick unhold tick right tick*5 select*10 right tick*4 select*10 unhold tick select*10 tick*400 "
        "select*3 right tick*21 right tick*2 unhold tick down tick release tick*2 left tick unhold tick*8 "
        "down tick release tick*8 left tick unhold tick*68 right tick*127 select*4 right tick*12 unhold tick",
        "player final: ga=1618 gb=320 action=0 visual=0 cam=(1520,48) health=928/1024 gold=97 orbs=4 completed=true died=false intro=false"},
};

const char* const kArenaKeys =
    "select tick left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick unhold "
    "attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 "
    "attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
    "tick*12 right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
    "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
    "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
    "unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold "
    "attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack "
    "tick*3 attack tick*3 attack tick*12 right tick*2 unhold right tick*2 unhold right tick*2 unhold "
    "right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold "
    "right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold "
    "right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold "
    "right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold "
    "right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold "
    "right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right "
    "tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
    "tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*2 "
    "unhold right tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack "
    "tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right "
    "tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 "
    "attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack "
    "tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right "
    "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
    "tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold "
    "attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 "
    "attack tick*3 attack tick*12 left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 "
    "left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left tick unhold attack "
    "tick*3 attack tick*3 attack tick*3 attack tick*12 left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 "
    "unhold left tick*2 unhold left tick*2 unhold left tick unhold attack tick*3 attack tick*3 attack "
    "tick*3 attack tick*6 left tick*2 unhold left tick*2 unhold left tick*2 unhold left tick*2 unhold "
    "left tick*2 unhold left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 left "
    "tick*2 unhold left tick*2 unhold left tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
    "tick*6 left tick*2 unhold left tick*2 unhold left tick unhold attack tick*3 attack tick*3 attack "
    "tick*3 attack tick*6 left tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 left "
    "tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*2 unhold right "
    "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
    "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
    "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
    "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
    "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
    "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
    "tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick "
    "unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*2 unhold right tick*2 "
    "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
    "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
    "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
    "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 "
    "attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack tick*3 attack "
    "tick*3 attack tick*12 right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
    "unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 "
    "unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 "
    "right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*12 right tick*2 unhold right "
    "tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right tick*2 unhold right "
    "tick*2 unhold right tick*2 unhold right tick unhold attack tick*3 attack tick*3 attack tick*3 attack "
    "tick*6 right tick unhold attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold "
    "attack tick*3 attack tick*3 attack tick*3 attack tick*6 right tick unhold attack tick*3 attack "
    "tick*3 attack tick*3 attack tick*12";

// "tick*3" becomes "tick,tick,tick"; items are separated by spaces.
std::string expand_keys(std::string_view spec) {
    std::istringstream in{std::string(spec)};
    std::string item, out;
    while (in >> item) {
        int count = 1;
        if (const auto star = item.find('*'); star != std::string::npos) {
            count = std::stoi(item.substr(star + 1));
            item.resize(star);
        }
        for (int i = 0; i < count; ++i) out += (out.empty() ? "" : ",") + item;
    }
    return out;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

const std::filesystem::path& demo_dir() {
    EXPECT_EQ(testing_support::demo_pack_dir().error, "");
    return testing_support::demo_pack_dir().path();
}

testing_support::RunResult replay(std::uint32_t id, std::string_view keys, const std::string& prefix) {
    return run_game_exe({demo_dir().string(), "--play", std::to_string(id), expand_keys(keys), prefix}, {},
                        {"STORMREND_SEED=1"});
}

std::string final_state(const std::string& out) {
    for (const auto& line : lines_of(out))
        if (line.starts_with("player final: ")) return line.substr(0, line.find(" wrote "));
    return {};
}

class DemoLevelReplay : public ::testing::TestWithParam<Replay> {};

TEST_P(DemoLevelReplay, FinishesTheLevel) {
    const Replay& level = GetParam();
    TempDir work;
    const auto run = replay(level.id, level.keys, (work / "end").string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto lines = lines_of(run.out);
    const std::string complete = "LEVEL COMPLETE: next level index " + std::to_string(level.next_level);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), complete), 1) << "level " << level.id << " was not finished";
    EXPECT_EQ(final_state(run.out), level.final_state);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("YOU ARE DEAD"); }),
              0);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, DemoLevelReplay, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) { return "Level" + std::to_string(info.param.id); });

TEST(DemoArena, FoesOfEveryClassFallAndThePlayerLasts) {
    TempDir work;
    const auto run = replay(9216, kArenaKeys, (work / "arena").string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = lines_of(run.out);
    const std::regex enemy_line(R"(  enemy (\d+): type (\d+) .*)");
    const std::regex death(R"((player hits|damage orb hits) enemy (\d+) .* - DIED)");
    std::map<int, int> class_of;
    std::smatch m;
    for (const auto& line : lines)
        if (std::regex_match(line, m, enemy_line)) class_of[std::stoi(m[1])] = std::stoi(m[2]);
    std::map<int, int> kills;
    int steps = 0;
    for (const auto& line : lines) {
        if (line.starts_with("tick: ")) ++steps;
        if (std::regex_match(line, m, death)) ++kills[class_of.at(std::stoi(m[2]))];
    }
    EXPECT_GE(steps, 300);
    for (int kind : {11, 12, 13}) EXPECT_GE(kills[kind], 1) << "no foe of class " << kind << " fell";
    // Foes come back: more fell than the hall holds at the start.
    int total = 0;
    for (const auto& [kind, n] : kills) total += n;
    EXPECT_GT(total, static_cast<int>(class_of.size()));
    EXPECT_NE(final_state(run.out).find(" died=false"), std::string::npos) << final_state(run.out);
}

// "--hd" changes only the written frame: the same steps and lines, the frame drawn at four times
// the size from the HD sheets (so not a plain enlargement of the phone-sized frame), compressed.
TEST(DemoLevelHd, ThePlayFrameIsDrawnFromTheHdSheets) {
    TempDir work;
    const std::string keys = expand_keys("select right tick*40 attack tick*3");
    const auto sd = run_game_exe({demo_dir().string(), "--play", "9217", keys, (work / "frame").string()}, {},
                                 {"STORMREND_SEED=1"});
    ASSERT_EQ(sd.status, 0) << sd.err;
    auto sd_png = read_file((work / "frame.png").string());
    ASSERT_TRUE(sd_png);
    const auto hd = run_game_exe({demo_dir().string(), "--play", "9217", keys, (work / "frame").string(), "--hd"},
                                 {}, {"STORMREND_SEED=1"});
    ASSERT_EQ(hd.status, 0) << hd.err;
    EXPECT_EQ(hd.out, sd.out);
    auto hd_png = read_file((work / "frame.png").string());
    ASSERT_TRUE(hd_png);
    // The phone-sized frame is written as it always was (stored rows); the HD frame, 4.9 MB so,
    // is compressed.
    EXPECT_GT(sd_png->size(), 240u * 320 * 4);
    EXPECT_LT(hd_png->size(), 960u * 1280 * 4 / 8);
    auto small = decode_png(*sd_png);
    auto large = decode_png(*hd_png);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(small->width, 240u);
    EXPECT_EQ(large->width, 960u);
    EXPECT_EQ(large->height, 1280u);
    std::size_t unlike_blocks = 0;  // 4x4 blocks of the HD frame that are not one flat phone pixel
    for (std::uint32_t y = 0; y < 320; ++y)
        for (std::uint32_t x = 0; x < 240; ++x) {
            const std::uint32_t phone = small->pixels[y * 240 + x];
            bool flat = true;
            for (std::uint32_t dy = 0; dy < 4 && flat; ++dy)
                for (std::uint32_t dx = 0; dx < 4 && flat; ++dx)
                    flat = large->pixels[(4 * y + dy) * 960 + 4 * x + dx] == phone;
            if (!flat) ++unlike_blocks;
        }
    EXPECT_GT(unlike_blocks, 240u * 320u / 10) << "the HD frame looks like an enlarged phone frame";
}

TEST(DemoLevelList, EveryLevelAndTheArenaLoad) {
    TempDir work;
    const auto run = run_game_exe({demo_dir().string(), "--levels", (work / "level").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> loaded;
    for (const auto& line : lines_of(run.out)) {
        EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
        if (line.starts_with("level ")) loaded.insert(line.substr(6, line.find(':') - 6));
    }
    const std::set<std::string> expected = {"9217",  "19456", "20480", "21504", "22528", "23552",
                                            "24576", "25600", "26624", "27648", "9216"};
    EXPECT_EQ(loaded, expected);
}

}  // namespace
}  // namespace stormrend_oathfall_pc

#endif  // STORMREND_MAKE_DEMO_PACKS
