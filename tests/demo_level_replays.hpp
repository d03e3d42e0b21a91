// The demo levels' finishing key lists ("--play" items; "tick*40" stands for forty "tick" items),
// one per level in the order the game plays them, with the player's state each one ends in. The
// demo level tests play them, and make-demo-recordings turns them into the recordings under
// tests/recordings/.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

namespace stormrend_oathfall_pc::demo_levels {

// Pairs a compact key script for each demo level with the results it must produce, and turns such
// a script into the comma-joined list that "--play" takes. A level test expands an entry's keys,
// runs the executable on them and compares the printed completion line and closing state with the
// same entry, so the fields of an entry must change together. Order in the table matters as well:
// the guard test takes the last entry and asserts that it is level 27648. The table is constant
// and the expander keeps no state between calls, so tests can use both in whatever order they run.
struct Replay {
    // This is the number given to "--play", and it also builds other names: entry 9217 becomes the
    // test suffix "Level9217" and the recording file "level-9217.rec". It must be unique in the
    // table, because replay_after stops at the first entry whose id matches and the test framework
    // needs distinct parameter names. The death and guard cases in demo_levels_test.cpp refer to a
    // level by this number too, so changing it here means changing it there and renaming the
    // recording.
    std::uint32_t id;
    // The tests in demo_levels_test.cpp look up and label a level by its id, so this text takes no
    // part in matching there and can be reworded without touching a lookup.
    const char* name;
    // A zero-based position in the game's order rather than a level id: the first entry, 9217,
    // holds 1, which is where 19456 stands in this table. The test appends it to "LEVEL COMPLETE:
    // next level index " and wants that exact line once in the "--play" output, and once more
    // behind "level: " in the recording's output. The last entry holds 10, one past the last
    // position here, and the guard test spells that 10 out in its own text, so the two must agree.
    std::uint32_t next_level;
    // Each list is one string built from adjacent literals, so every literal but the last must end
    // in a space. Without it "tick*14" and "right" would join into "tick*14right", which expands
    // to fourteen ticks and silently loses the "right". Other tests replay only the opening of a
    // list, counted in expanded items: the death case of 27648 takes 77, which is
    // 1+1+50+2+1+14+1+7, up to the first "down". An edit near the start of a list therefore shifts
    // those cuts, and the `shared` counts must be worked out again.
    const char* keys;
    // Compared as a whole string, so a change of one pixel, one point of health or one coin fails
    // the test. The test cuts the printed line at " wrote ", so the text here must begin with
    // "player final: " and stop before that word, with no trailing space. The values hold for runs
    // with STORMREND_SEED=1, which the test sets for "--play". This is the state after the last
    // key item, not at the moment of completion: in level 19456 it has ga=1523 and action=0, while
    // the recording stops at ga=1475 and action=9.
    const char* final_state;  // the "player final" line up to its file name
    // Where the level's recording ends elsewhere (nothing: the same line). The shell steps a
    // finished level no more; "--play" steps on through the key list's last items.
    const char* recorded_final = nullptr;
};

// One finishing replay per level, in the order the game plays them.
inline const Replay kReplays[] = {
    {9217, "Drowned Gate", 1,
        "select right tick*64 select*2 right tick*8 unhold tick right up tick*14 right tick*5 right tick*2 "
        "unhold tick right up tick*24 up tick*14 select*2 right tick*14 right tick*3 right tick*2 unhold "
        "tick right up tick*16 up tick*14 right tick*68 right tick*18 right tick*10 right tick*8 unhold "
        "tick right up tick*22 unhold tick*2 up tick*14 right tick*5 right tick unhold tick right up "
        "tick*22 unhold tick*2 up tick*14 right tick*2 right tick unhold tick right up tick*22 unhold "
        "tick*2 up tick*14 right tick*3 right tick unhold tick right up tick*22 unhold tick*2 up tick*14 "
        "right tick*2 right tick unhold tick right up tick*22 unhold tick*12 right tick*21 select*2 right "
        "tick*17 right tick unhold tick right up tick*6 up tick*20 right tick*23 select*2 right tick*11 "
        "unhold tick right tick*14 unhold tick select*2 right tick*8 unhold tick*10 attack*19 tick*7 right "
        "tick*2 unhold tick up tick*3 attack tick*19 down tick release tick*20 right up tick*20 unhold tick "
        "right tick*40 unhold tick select*2",
        "player final: ga=1600 gb=256 action=9 visual=9 cam=(1518,0) health=1024/1024 gold=12 orbs=0 completed=true died=false intro=false"},
    {19456, "Emberfall Road", 2,
        "select right tick*76 select*2 right tick*12 unhold tick right up tick*8 up tick*9 up tick*9 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*23 right "
        "tick*18 right tick*5 unhold tick*7 attack*19 tick*7 left tick unhold tick up tick attack tick*16 "
        "right tick*7 unhold tick right tick*32 right tick unhold tick right tick*15 right tick*13 right "
        "tick*12 select*2 right tick*9 unhold tick left tick*11 left tick unhold tick right tick unhold "
        "tick right up tick*16 unhold tick*2 right tick*4 right tick unhold tick right up tick*16 unhold "
        "tick*2 left tick*3 left tick unhold tick right tick*2 right tick unhold tick right up tick*16 "
        "unhold tick*2 unhold tick right up tick*16 unhold tick*2 left tick*3 left tick unhold tick right "
        "tick*2 right tick unhold tick right up tick*16 unhold tick*2 left tick*3 left tick unhold tick "
        "right tick*2 right tick unhold tick right up tick*16 unhold tick*2 left tick*3 left tick unhold "
        "tick right tick*2 right tick unhold tick right up tick*16 unhold tick*2 right tick*21 right tick "
        "unhold tick attack*5 tick*6 right tick unhold right tick unhold attack*20 tick*8 up tick*2 attack "
        "tick*18 right tick*10 unhold tick right tick*36 select*2 right tick*19 right tick*7 unhold tick*21 "
        "down tick*2 release tick*24 down tick*2 release tick*24 down tick*2 release tick*24 down tick*2 "
        "release tick*24 down tick*2 release tick*24 right tick*42 right tick unhold tick right tick*16 "
        "unhold right tick unhold right tick unhold right tick unhold right tick unhold attack*19 tick*7 "
        "left tick*16 unhold tick up tick attack tick*16 right tick*3 unhold tick right tick*44 select*2 "
        "right tick*13 right tick unhold tick",
        "player final: ga=1523 gb=704 action=0 visual=0 cam=(1360,432) health=968/1024 gold=36 orbs=0 completed=true died=false intro=false",
        "player final: ga=1475 gb=704 action=9 visual=9 cam=(1360,432) health=968/1024 gold=36 orbs=0 completed=true died=false intro=false"},
    {20480, "Hollow Bell", 3,
        "select right tick*37 select*2 right tick*5 unhold tick right tick*8 unhold tick right tick*14 "
        "unhold tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick unhold "
        "tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick unhold tick up "
        "tick*16 right up tick*3 up tick*30 up tick*20 unhold tick*2 left tick*5 unhold tick right tick "
        "unhold tick right tick*16 select*3 right tick*4 unhold tick right tick*12 unhold tick*20 right "
        "tick*21 right tick*13 right tick*2 unhold tick left tick*11 unhold tick right tick*14 unhold tick "
        "right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick up tick*28 left "
        "tick*13 left tick*11 left tick*4 unhold tick*11 right tick*2 right tick unhold tick right tick*7 "
        "unhold tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick right "
        "tick*14 unhold tick right tick*14 unhold tick unhold tick up tick*16 right up tick*16 unhold tick "
        "right tick*22 select*2 right tick*10 unhold tick right tick*11 unhold tick right tick*14 unhold "
        "tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 "
        "unhold tick right tick*14 unhold tick unhold tick up tick*24 right up tick*16 unhold tick right "
        "tick unhold tick right up tick*16 up tick*14 unhold tick right tick*27 right tick unhold tick "
        "right tick*5 unhold right tick unhold right tick unhold right tick unhold right tick unhold right "
        "tick unhold attack*28 tick*8 up tick*3 attack tick*19 right tick*11 unhold tick right tick*5 "
        "unhold right tick unhold right tick unhold right tick unhold right tick unhold attack*28 tick*8 up "
        "tick*3 attack tick*19 right tick*18 unhold tick left tick*10 left tick unhold tick right tick*3 "
        "right tick unhold tick right tick*40 select*2 right tick*11 unhold tick",
        "player final: ga=1340 gb=400 action=0 visual=0 cam=(1200,128) health=1024/1024 gold=24 orbs=0 completed=true died=false intro=false",
        "player final: ga=1296 gb=400 action=9 visual=9 cam=(1200,128) health=1024/1024 gold=24 orbs=0 completed=true died=false intro=false"},
    {21504, "Glass Marsh", 4,
        "select right tick*70 select*2 right tick*26 unhold tick down tick release tick*14 right tick*40 "
        "select*2 right tick*10 unhold tick unhold tick right tick*7 right tick unhold tick unhold tick "
        "right up tick*22 unhold tick*2 up tick*14 right tick*20 right tick*9 right tick*2 unhold tick "
        "attack*2 tick*6 attack*4 tick*4 left tick unhold attack*28 tick*8 up tick attack tick*16 left "
        "tick*7 unhold tick right tick*36 select*2 right tick*4 unhold tick right up tick*8 up tick*9 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*33 right tick*15 unhold tick down tick "
        "release tick*14 right tick*50 right tick*27 unhold tick right tick*47 select*2 right tick*27 "
        "unhold tick attack tick*6 attack*30 tick*4 right tick*2 unhold right tick unhold right tick unhold "
        "right tick unhold right tick unhold right tick unhold attack*28 tick*8 right tick*19 unhold tick "
        "right tick*21 right tick unhold tick down tick release tick*14 right tick*61 select*2 right "
        "tick*31 select*2 right tick*11 unhold tick",
        "player final: ga=1660 gb=480 action=0 visual=0 cam=(1520,208) health=892/1024 gold=33 orbs=1 completed=true died=false intro=false",
        "player final: ga=1616 gb=480 action=9 visual=9 cam=(1520,208) health=892/1024 gold=33 orbs=1 completed=true died=false intro=false"},
    {22528, "Ironroot Mines", 5,
        "select right tick*75 select*2 right tick*7 unhold right tick unhold right tick unhold right tick "
        "unhold right tick unhold attack*28 tick*8 left tick*7 unhold tick right tick unhold tick right "
        "tick*10 unhold tick*3 left tick unhold tick up tick attack tick*16 right tick*8 unhold tick right "
        "tick*55 unhold right tick unhold right tick unhold right tick unhold right tick unhold right tick "
        "unhold attack*28 tick*8 left tick*8 unhold tick right tick unhold tick right tick*8 right tick "
        "unhold tick*3 right tick*8 unhold tick right tick*29 right tick unhold tick right tick*15 right "
        "tick*9 unhold tick*11 right tick*29 select*2 right tick*8 unhold tick right tick unhold down tick "
        "down tick release up tick*53 right tick*13 unhold right tick unhold right tick unhold right tick "
        "unhold right tick unhold right tick unhold attack*45 tick*7 left tick*31 unhold tick up tick "
        "attack tick*16 right tick*3 unhold tick right tick*15 right tick*5 unhold tick*3 left tick*3 "
        "unhold tick up tick attack tick*16 right tick*3 unhold tick*3 up tick*2 attack tick*18 right "
        "tick*17 unhold tick right tick*27 right tick unhold tick right tick*18 select*3 right tick*13 "
        "unhold down tick release attack tick*2 right tick unhold right tick unhold right tick unhold right "
        "tick unhold right tick unhold attack*4 tick*2 attack*22 tick*4 attack*6 tick*2 attack*31 tick*7 "
        "left tick*7 unhold tick right tick unhold tick right unhold tick*3 right tick*22 unhold tick left "
        "tick unhold tick*3 right tick*25 unhold tick up tick attack tick*16 left tick*3 unhold tick right "
        "tick*5 unhold right tick unhold down tick down tick release left tick unhold down tick release "
        "tick*75 left tick*15 unhold tick up tick*2 attack tick*18 right tick*4 unhold tick right tick "
        "right tick unhold tick right tick*30 right tick unhold tick right up tick*8 up tick*9 up tick*9 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 "
        "up tick*9 up tick*23 right tick*18 unhold right tick unhold right tick unhold right tick unhold "
        "right tick unhold attack*28 tick*8 left tick*7 unhold tick right tick unhold tick right tick*7 "
        "right tick*5 select*2 right tick*4 unhold tick*3 left tick unhold tick up tick attack tick*16 "
        "right tick*13 unhold tick right tick*31 select*2 right tick*8 unhold tick right tick*10 unhold "
        "right tick unhold down tick left tick unhold down tick release up tick*75 right tick*44 unhold "
        "tick select*2",
        "player final: ga=1824 gb=336 action=9 visual=9 cam=(1680,64) health=1024/1024 gold=115 orbs=12 completed=true died=false intro=false"},
    {23552, "Stormwatch", 6,
        "select right tick*50 select*2 right tick*6 unhold tick right up tick*16 unhold tick*2 right "
        "tick*12 right tick unhold tick right up tick*16 unhold tick*2 right tick*11 right tick unhold tick "
        "right up tick*16 unhold tick*2 right tick*11 right tick unhold tick right up tick*16 unhold tick*2 "
        "up tick*14 right tick*4 right tick select*2 unhold tick left tick*2 left tick unhold tick left up "
        "tick*16 unhold tick*2 left tick*11 left tick unhold tick left up tick*16 unhold tick*2 left "
        "tick*37 left tick*2 unhold tick left up tick*8 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 "
        "up tick*9 up tick*33 right tick*4 unhold tick right up tick*6 up tick*18 unhold tick*3 right "
        "tick*5 right tick unhold tick right up tick*16 unhold tick*2 right tick*7 right tick unhold tick "
        "right up tick*16 unhold tick*2 up tick*18 right tick*6 unhold right tick unhold right tick unhold "
        "right tick unhold right tick unhold attack*53 tick*7 up tick*2 attack tick*18 right tick*6 unhold "
        "tick left tick*15 left tick unhold tick left up tick*16 unhold tick*2 left tick*23 left tick "
        "unhold tick left up tick*8 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 "
        "up tick*48 unhold down tick down tick release right tick unhold up tick*75 up tick attack tick*16 "
        "left tick*7 unhold tick right tick*34 right tick*2 unhold tick right up tick*16 unhold tick*2 "
        "right tick*11 right tick unhold tick right up tick*16 unhold tick*2 right tick*12 right tick "
        "unhold tick right up tick*16 unhold tick*2 left tick*8 left tick unhold tick left up tick*16 "
        "unhold tick*2 left tick*16 left tick unhold tick left up tick*16 unhold tick*2 right tick unhold "
        "tick right up tick*16 unhold tick*2 right tick*13 right tick unhold tick right up tick*16 unhold "
        "tick*2 right tick*18 unhold tick right up tick*16 unhold tick*2 right tick*24 select*2 right "
        "tick*15 unhold tick",
        "player final: ga=559 gb=224 action=0 visual=0 cam=(400,0) health=978/1024 gold=30 orbs=0 completed=true died=false intro=false",
        "player final: ga=499 gb=224 action=9 visual=9 cam=(400,0) health=978/1024 gold=30 orbs=0 completed=true died=false intro=false"},
    {24576, "Ashen Library", 7,
        "select right tick*67 select*2 right tick*35 right tick*13 unhold tick right up tick*10 up tick*9 "
        "up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*31 right "
        "tick*63 right tick*13 unhold tick right tick*11 unhold right tick unhold right tick unhold right "
        "tick unhold right tick unhold right tick unhold attack*28 tick*8 up attack tick*14 up tick*3 "
        "attack tick*19 right tick*84 select*2 right tick*60 right tick*13 unhold tick right up tick*4 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 "
        "up tick*31 right tick*21 unhold tick down tick release tick*14 left tick*24 left tick unhold tick "
        "left up tick*19 unhold down tick up down tick release right tick unhold tick*75 right tick*12 "
        "unhold tick left tick unhold tick left tick*3 unhold tick*4 up tick attack tick*16 left tick*10 "
        "unhold tick left tick*31 left tick*8 left tick*6 unhold tick left tick*4 unhold tick left tick*14 "
        "unhold tick left tick*14 unhold tick left tick*14 unhold tick left tick*14 unhold tick left "
        "tick*14 unhold tick left tick*14 unhold tick left tick*14 unhold tick left tick*14 unhold tick "
        "unhold tick up tick*16 left tick*2 unhold tick left up tick*16 unhold tick*2 left tick*5 left "
        "tick*3 unhold tick*71 right tick*104 right tick*31 right tick unhold tick*31 left tick*175 left "
        "tick*6 unhold tick*31 right tick*109 unhold left tick*2 unhold right tick*2 unhold right tick "
        "unhold right tick unhold right tick unhold right tick unhold attack*4 tick*2 attack*47 tick*7 left "
        "tick*7 unhold tick right tick unhold tick right tick*71 right tick*18 unhold right tick unhold "
        "right tick unhold right tick unhold right tick unhold right tick unhold attack*53 tick*7 left "
        "tick*8 unhold tick right tick unhold tick right tick*23 unhold tick*3 up tick*2 attack tick*18 "
        "right tick*11 unhold tick right tick*13 right tick unhold tick right tick*55 select*2 right "
        "tick*18 right tick*4 unhold tick*71 right tick*32 select*2 right tick*14 unhold tick",
        "player final: ga=1529 gb=608 action=0 visual=0 cam=(1360,336) health=1216/1216 gold=92 orbs=0 completed=true died=false intro=false",
        "player final: ga=1473 gb=608 action=9 visual=9 cam=(1360,336) health=1216/1216 gold=92 orbs=0 completed=true died=false intro=false"},
    {25600, "Bridge of Oaths", 8,
        "select right tick*67 select*3 right tick*11 right tick*5 unhold tick*7 right tick unhold right "
        "tick unhold right tick unhold right tick unhold right tick unhold attack*21 tick*15 up tick*2 "
        "attack tick*18 right tick*5 unhold tick right tick*44 right tick unhold tick right up tick*22 "
        "unhold tick*2 up tick*14 right tick*14 unhold attack*12 tick*4 right tick unhold right tick unhold "
        "right tick unhold right tick unhold right tick unhold attack*11 tick*7 left tick*7 unhold tick "
        "right tick unhold tick right tick*24 right tick*2 unhold tick right tick*25 select*3 right tick*7 "
        "right tick unhold tick right tick*21 right tick*10 unhold tick down tick up down tick release left "
        "tick unhold tick*75 right tick*2 unhold tick up tick attack tick left tick unhold tick*11 right "
        "tick*26 right tick unhold tick right up tick*22 unhold tick*2 up tick*14 right tick*25 right "
        "tick*12 unhold tick left tick*11 unhold left tick unhold left tick unhold left tick unhold left "
        "tick unhold attack*28 tick*8 up tick*3 attack tick*19 left tick*6 unhold tick right tick*51 right "
        "tick unhold tick right tick*12 select*3 right tick*10 right tick*4 unhold tick*7 right tick*14 "
        "right tick unhold tick*2 right tick unhold down tick release attack tick*11 left tick*12 unhold "
        "tick up tick*2 attack tick*18 right tick*4 unhold tick right tick*30 right tick unhold tick right "
        "tick*15 right tick unhold tick right up tick*22 unhold tick*2 up tick*14 right tick*38 select*2 "
        "right tick*9 unhold tick right tick*2 unhold tick right tick unhold right tick unhold down tick "
        "right tick unhold up right tick unhold tick*56 release tick*19 up tick*2 attack tick*18 right "
        "tick*28 unhold tick right tick*46 select*2 right tick*6 unhold tick",
        "player final: ga=2139 gb=352 action=0 visual=0 cam=(2000,80) health=878/1024 gold=138 orbs=2 completed=true died=false intro=false",
        "player final: ga=2115 gb=352 action=9 visual=9 cam=(2000,80) health=878/1024 gold=138 orbs=2 completed=true died=false intro=false"},
    {26624, "Riven Spire", 9,
        "select right tick*105 select*2 right tick*65 right tick*13 unhold tick*3 up tick attack tick*16 "
        "right tick*29 unhold tick*4 up tick*2 attack tick*18 left tick unhold attack*37 tick*7 right "
        "tick*13 right tick unhold tick right tick*8 unhold tick right tick*14 unhold tick right tick*14 "
        "unhold tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick right "
        "tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick right tick*14 unhold tick "
        "right tick*14 unhold tick unhold tick up tick*16 right tick unhold tick right up tick*16 unhold "
        "tick*2 right tick*7 right tick unhold tick down tick release tick*14 right tick*40 right tick "
        "unhold tick right up tick*4 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 "
        "up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*25 left up tick*24 unhold tick*4 left "
        "tick unhold up tick*26 left tick*34 left tick unhold tick left tick*5 unhold left tick unhold left "
        "tick unhold left tick unhold left tick unhold left tick unhold attack*62 tick*8 up tick*2 attack "
        "tick*18 left tick*8 unhold tick left tick*36 select*2 left tick*18 unhold tick*3 left tick*32 "
        "unhold tick*3 left tick*5 unhold tick right tick unhold tick down tick down tick release right "
        "tick unhold up tick*75 left tick*4 unhold tick up tick*2 attack tick*18 right tick*4 unhold tick "
        "right tick*29 right tick unhold tick left tick*3 left tick unhold tick left tick*77 left tick*14 "
        "unhold tick unhold tick left up tick*16 unhold tick*2 left tick*29 left tick unhold tick left up "
        "tick*16 unhold tick*2 right tick*5 right tick unhold tick right up tick*16 unhold tick*2 right "
        "tick*6 right tick unhold tick left tick*2 left tick unhold tick left up tick*16 unhold tick*2 "
        "right tick*2 right tick unhold tick right up tick*16 unhold tick*2 up tick*14 right tick*27 right "
        "tick*5 unhold tick right tick*25 right tick*3 unhold tick*51 right tick*39 unhold right tick "
        "unhold down tick left tick unhold down tick release tick*59 attack*38 tick*4 right tick*13 unhold "
        "right tick unhold down tick release attack tick*2 attack*37 tick*7 left tick*35 unhold tick right "
        "tick unhold tick right tick*8 right tick unhold tick*3 left tick unhold tick up tick*2 attack "
        "tick*18 right tick*7 unhold tick*3 up tick attack tick*16 right tick*13 unhold tick right tick*18 "
        "right tick*8 right tick*6 unhold tick right tick*20 right tick unhold tick right up tick*4 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 "
        "up tick*9 up tick*9 up tick*9 up tick*9 up tick*25 right tick*14 unhold right tick unhold down "
        "tick up right tick unhold attack tick*56 release tick*19 left tick*15 unhold tick up tick*3 attack "
        "tick*19 right tick*5 unhold tick right tick right tick*3 unhold tick*3 up tick*2 attack tick*18 "
        "right tick*12 unhold tick right tick*32 select*2 right tick*20 unhold tick",
        "player final: ga=1040 gb=224 action=0 visual=0 cam=(880,0) health=824/1024 gold=188 orbs=0 completed=true died=false intro=false",
        "player final: ga=960 gb=224 action=9 visual=9 cam=(878,0) health=824/1024 gold=188 orbs=0 completed=true died=false intro=false"},
    {27648, "Thunder Crown", 10,
        "select right tick*50 select*2 right tick*14 unhold tick*7 down tick attack up tick*37 release "
        "tick*16 right tick*4 unhold right tick unhold down tick release attack tick*2 attack*37 tick*7 "
        "left tick unhold tick up tick attack tick*16 right tick*3 unhold tick right tick*27 right tick "
        "unhold tick right tick*7 right tick unhold tick down tick release tick*14 right tick*38 right tick "
        "unhold tick down tick up down tick release right tick unhold tick*75 right tick*8 unhold tick up "
        "tick*2 attack tick*18 left tick*4 unhold tick right tick*16 right tick unhold tick right up tick*4 "
        "up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up "
        "tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*9 up tick*25 right tick*17 right "
        "tick*3 unhold tick*5 attack*62 tick*8 right tick*10 unhold tick right tick*46 right tick unhold "
        "tick right tick*5 select*10 right tick*4 select*10 unhold tick select*10 tick*400 select*3 attack "
        "right tick*18 unhold right tick unhold down tick left tick unhold right tick unhold attack tick*56 "
        "release tick*19 down tick release tick*20 right tick*90 unhold tick select*2 right tick*40 unhold "
        "tick select*4",
        "player final: ga=1568 gb=320 action=9 visual=9 cam=(1486,48) health=924/1024 gold=88 orbs=5 completed=true died=false intro=false"},
};

// "tick*3" becomes "tick,tick,tick"; items are separated by spaces.
inline std::string expand_keys(std::string_view spec) {
    // The stream reads from its own copy of the text, so the caller's view has to stay valid only
    // during this call. The view must point at real text, since building a string_view from a null
    // pointer is undefined. The braces matter: with round brackets in their place, the line would
    // parse as the declaration of a function named `in` that takes a string, and the loop below
    // would not compile.
    std::istringstream in{std::string(spec)};
    // `item` is reused for each word and is cut short in place when it carries a count. `out`
    // collects the result, and its being empty is also the sign that no item has been written yet,
    // which the append step uses to decide on a comma. Nothing else should be put into it
    // beforehand, or the list would start with a comma.
    std::string item, out;
    // Extraction skips any run of spaces or line breaks, so a doubled space where two literals
    // meet yields no empty item. The loop ends when no word is left, so an empty or blank text
    // gives an empty result. Only white space splits: a list that is already expanded, such as
    // "right,tick,tick", is read as a single word without a star and comes out unchanged.
    while (in >> item) {
        // Declared inside the loop so that each word starts again from one. If it lived outside,
        // the "right" after "tick*40" would inherit the forty and be pressed forty times.
        int count = 1;
        // Only words with a star have a count to read. The test against npos is needed because
        // npos + 1 wraps round to 0: for a plain "unhold" the next line would then hand the whole
        // word to std::stoi, which throws std::invalid_argument when it finds no digits. The first
        // star is the one that counts, so a second one ends up in the number part.
        if (const auto star = item.find('*'); star != std::string::npos) {
            // The count has to be read before the word is shortened, because the shortening
            // removes its digits. For "tick*40" the star is at position 4, so substr(5) gives "40"
            // and the count becomes 40. std::stoi throws std::invalid_argument when no number
            // follows the star, as in "tick*", and std::out_of_range when the number does not fit
            // an int. Neither is caught here, so a mistyped list stops the calling test with an
            // exception. Characters after the digits are ignored.
            count = std::stoi(item.substr(star + 1));
            // Drops the star and everything behind it, leaving the bare key name: with the star at
            // 4, "tick*40" becomes "tick". Without this step the loop below would write "tick*40"
            // forty times instead of "tick". The star's position is always less than the word's
            // length, so this only ever shortens the word.
            item.resize(star);
        }
        // The comma goes in front of every item except the very first, so the list has none at
        // either end. "select right tick*3" grows as "select", then ",right", then ",tick" three
        // times, giving "select,right,tick,tick,tick". A count of zero or less writes nothing, not
        // even a comma. The brackets round the choice are required, since + binds tighter than ?:
        // and would otherwise attach `item` to the comma alone, dropping the first item.
        for (int i = 0; i < count; ++i) out += (out.empty() ? "" : ",") + item;
    }
    // The joined text holds no white space, so a whole replay travels as one command-line
    // argument. replay_after depends on this exact form: it splits the list at the commas to count
    // its `shared` items, writes each back with a comma after it, and appends a second expanded
    // list straight behind, which works because that list does not begin with a comma. For the
    // death case of level 9217 that makes 707 shared items plus 849 ticks, 1556 in all.
    return out;
}

}  // namespace stormrend_oathfall_pc::demo_levels
