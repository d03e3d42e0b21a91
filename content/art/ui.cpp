/*
 * Builds the menu and in-game interface art as lists of pieces, where a piece's place in its list
 * is its frame number. Small pictures are typed as text grids, turned into indexed images through
 * one shared letter table, then turned or mirrored so that one drawing serves several directions.
 * Larger shapes (the HUD plate, the turning rune, the upgrade crystals) are functions giving the
 * paint at a point, which are rendered to a fixed size. Both routes end with an offset from the
 * draw position to the art's top-left corner. The letter table is the only state kept between
 * calls, so the builders can run in any order; the marker list also takes in the hint plates.
 */
#include "art/ui.hpp"

#include <cmath>
#include <string>

#include "art/shapes.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

// Colours of the text grids.
const std::string& legend() {
    // Letters and palette indices alternate, so an entry has to be added as a pair or everything
    // after it shifts. Building from a brace list keeps the full length even if an index is 0,
    // which a C string would treat as its end. The table is static, so the returned reference
    // stays valid after the call. The '.' of the grids has no entry here.
    static const std::string l = {
        'K', static_cast<char>(kBlack),   'k', static_cast<char>(kInk),     'd', static_cast<char>(kGold0),
        'g', static_cast<char>(kGold1),   'G', static_cast<char>(kGold2),   'y', static_cast<char>(kGold3),
        'Y', static_cast<char>(kGold4),   'w', static_cast<char>(kBone2),   'W', static_cast<char>(kBone1),
        'b', static_cast<char>(kBronze0), 'B', static_cast<char>(kBronze1), 'n', static_cast<char>(kBronze2),
        'm', static_cast<char>(kStone0),  's', static_cast<char>(kStone1),  'S', static_cast<char>(kStone2),
        't', static_cast<char>(kStone3),  'T', static_cast<char>(kStone4),  'r', static_cast<char>(kRune0),
        'R', static_cast<char>(kRune1),   'q', static_cast<char>(kRune2),   'Q', static_cast<char>(kRune3),
        'e', static_cast<char>(kEmber1),  'E', static_cast<char>(kEmber2),  'f', static_cast<char>(kEmber3),
        'F', static_cast<char>(kEmber4),  'c', static_cast<char>(kCrimson0), 'C', static_cast<char>(kCrimson1),
        'u', static_cast<char>(kStorm1),  'U', static_cast<char>(kStorm3),  'v', static_cast<char>(kStorm5),
        'l', static_cast<char>(kBolt0),   'L', static_cast<char>(kBolt1),   'Z', static_cast<char>(kBolt2),
        'n', static_cast<char>(kBronze2), 'o', static_cast<char>(kNight2),  'O', static_cast<char>(kNight4),
    };
    return l;
}

// The text grids all pass through here, so a letter stands for the same colour in each of them and
// changing one legend entry recolours them all. One character is one pixel: twelve rows of twelve
// characters make a 12 by 12 image.
IndexedImage grid(const std::vector<std::string_view>& rows) { return from_grid(rows, legend()); }

// Swaps the axes: pixel (x, y) lands on (y, x), and width and height change places, so an 8 by 9
// image comes out 9 by 8. This is a reflection in the diagonal, not a rotation: an arrow pointing
// up becomes one pointing left, and one pointing left becomes one pointing up.
IndexedImage transposed(const IndexedImage& src) {
    IndexedImage out(src.height, src.width);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) out.set(y, x, src.at(x, y));
    return out;
}

// Turns the image upside down at the same size. In a grid ten rows high, row 0 goes to row 9 and
// row 1 to row 8. Used on a corner drawn for the top, it gives the matching bottom corner.
IndexedImage flipped(const IndexedImage& src) {
    IndexedImage out(src.width, src.height);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) out.set(x, src.height - 1 - y, src.at(x, y));
    return out;
}

// (ax, ay) is where the image's top-left pixel falls relative to the draw position: a 16 by 16
// image at (-8, -20) covers x -8 to 7 and y -20 to -5.
Piece pixel_piece(const IndexedImage& img, int ax, int ay) { return piece_at(from_pixels(img), ax, ay); }

// Hint plates of the bar the scripts show at the view's bottom-left corner: a key and a picture
// of what it does there, each plain and with the key lit. In order: jump (up), block (down),
// push (toward the box), climb (up), change weapon (the left soft key).
std::vector<Piece> hint_pieces() {
    const IndexedImage up_sign = grid({
        "...kk...",
        "..kZLk..",
        ".kZLLLk.",
        "kkkLLkkk",
        "..kLLk..",
        "..kLLk..",
        "..kkkk..",
        "........",
    });
    const IndexedImage soft_sign = grid({
        "........",
        "........",
        "........",
        "kkkkkkkk",
        "kZLLLLLk",
        "kkkkkkkk",
        "........",
        "........",
    });
    const std::vector<std::vector<std::string_view>> pictures = {
        {   // jump: an arc over a gap
            "............",
            "....kkkk....",
            "..kkLLLLkk..",
            ".kLLkkkkLLk.",
            ".kLk....kLk.",
            "kLk....kLLLk",
            "kLk.....kLk.",
            "kk.......k..",
            "............",
            "tttt....tttt",
            "TttT....TttT",
            "tsst....tsst",
        },
        {   // block: a shield
            "..kkkkkkkk..",
            ".kYyyyyyyGk.",
            ".kyBnnnnBgk.",
            ".kyBnqqnBgk.",
            ".kyBnqqnBgk.",
            ".kyBnnnnBgk.",
            "..kyBnnBgk..",
            "..kyBnnBgk..",
            "...kyBBgk...",
            "....kyGk....",
            ".....kk.....",
            "............",
        },
        {   // push: a crate and the way it goes
            "............",
            "kkkkkkk.....",
            "knBBBnk.....",
            "kBnBnBk..k..",
            "kBBnBBk..kk.",
            "kBnBnBkkkLLk",
            "knBBBnkLLLLLk",
            "kkkkkkkkkLLk",
            ".........kk.",
            ".........k..",
            "............",
            "tttttttttttt",
        },
        {   // climb: a net of rope
            "k.k.k.k.k.k.",
            ".kWkWkWkWkWk",
            "k.kWk.kWk.k.",
            ".kWkWkWkWkWk",
            "k.kWk.kWk.k.",
            ".kWkWkWkWkWk",
            "k.kWk.kWk.k.",
            ".kWkWkWkWkWk",
            "k.kWk.kWk.k.",
            ".kWkWkWkWkWk",
            "k.k.k.k.k.k.",
            "............",
        },
        {   // change weapon: the blade turning into the hammer
            "..........kk",
            ".........kvk",
            "........kvk.",
            ".kk....kvk..",
            "kYGk..kvk...",
            ".kGkkkvk....",
            "..kkGkk.....",
            "...kkTTTk...",
            "..kTttttTk..",
            "..ksqqqqsk..",
            "...kkGGkk...",
            ".....kk.....",
        },
    };
    // Runs parallel to the pictures above, so a new picture needs its sign at the same index. The
    // two empty slots are filled once the turned images exist. The pointers refer to locals of
    // this function, which is enough because the pixels are blitted before it returns.
    const IndexedImage* signs[5] = {&up_sign, nullptr, nullptr, &up_sign, &soft_sign};
    // The axis swap turns the up arrow to the left, and mirroring that makes it point right.
    const IndexedImage down_sign = flipped(up_sign), right_sign = mirrored(transposed(up_sign));
    signs[1] = &down_sign;
    signs[2] = &right_sign;
    std::vector<Piece> out;
    // Plain comes before lit for each picture, so picture i takes places 2i and 2i + 1 in this
    // list: the lit push plate (i = 2) is number 5.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (bool lit : {false, true}) {
            IndexedImage plate(32, 16);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 32; ++x) {
                    // The four corner pixels are skipped and stay as the new image left them,
                    // which rounds the plate off.
                    const bool corner = (x == 0 || x == 31) && (y == 0 || y == 15);
                    if (corner) continue;
                    const bool edge = x == 0 || y == 0 || x == 31 || y == 15;
                    // The edge test comes first, so the ink frame wins over the shading. Row 1 is
                    // then a light bronze line and row 14 a dark one, which makes the plate look
                    // raised.
                    plate.set(x, y, edge ? kInk : y == 1 ? kBronze2 : y == 14 ? kBronze0 : kNight1);
                }
            // The key cap.
            for (int y = 2; y < 14; ++y)
                for (int x = 2; x < 14; ++x) {
                    // The cap fills x and y 2 to 13. Inside its ink edge, rows 11 and 12 are the
                    // darker front of the key, the same lit or not; only the top face changes
                    // colour.
                    const bool edge = x == 2 || y == 2 || x == 13 || y == 13;
                    plate.set(x, y, edge ? kInk : y >= 11 ? kStone1 : lit ? kGold2 : kStone3);
                }
            // The 8 by 8 sign covers x 4 to 11 and y 3 to 10, so it stays on the top face and ends
            // just above the front at row 11.
            plate.blit(*signs[i], 4, 3);
            // The 12 by 12 picture covers x 17 to 28 and y 2 to 13, clear of the key cap and of
            // the plate's shaded rows 1 and 14.
            plate.blit(grid(pictures[i]), 17, 2);
            // The offset of -16 is the plate's height, so the draw position is its bottom-left
            // corner and the plate stands above it.
            out.push_back(pixel_piece(plate, 0, -16));
        }
    return out;
}

}  // namespace

// Returns up, down, left and right, in that order, all made from the one left arrow. The vertical
// pair is 9 pixels wide after the axis swap, so an offset of -4 centres it on the position (x -4
// to 4).
std::vector<Piece> arrow_pieces() {
    const IndexedImage left = grid({
        ".....kk.",
        "....kYk.",
        "...kYyk.",
        "..kYyGk.",
        ".kYyGGk.",
        "..kyGgk.",
        "...kGgk.",
        "....kdk.",
        ".....kk.",
    });
    // The left and right arrows stand a little apart from the text they frame.
    return {
        pixel_piece(transposed(left), -4, -2),
        pixel_piece(flipped(transposed(left)), -4, -2),
        pixel_piece(left, -22, -2),
        pixel_piece(mirrored(left), 22, -2),
    };
}

// Returns top left, bottom left, top right and bottom right, going down each side before across.
// The art is 12 by 10, and the offsets let it reach one pixel past the corner point on both outer
// sides: at (228, 268) the last piece covers x 218 to 229 and y 260 to 269.
std::vector<Piece> corner_pieces() {
    const IndexedImage top_left = grid({
        "kkkkkkkkkk..",
        "kYYyyGGgdk..",
        "kYkkkkkkk...",
        "kykGGk......",
        "kykGk.......",
        "kGkk.kk.....",
        "kGk..kYk....",
        "kgk...kk....",
        "kdk.........",
        "kk..........",
    });
    // Drawn at the panel's corners: (12, 78), (12, 268), (228, 78), (228, 268).
    return {
        pixel_piece(top_left, -1, -1),
        pixel_piece(flipped(top_left), -1, -8),
        pixel_piece(mirrored(top_left), -10, -1),
        pixel_piece(flipped(mirrored(top_left)), -10, -8),
    };
}

// Returns four corners (top left, top right, bottom left, bottom right), then the top, bottom,
// left and right edges. This corner order differs from the one in corner_pieces. The offsets of -8
// for corners and -4 for edges keep the art inside the frame when it is drawn at the frame's outer
// corner or side.
std::vector<Piece> dialog_pieces() {
    const IndexedImage corner = grid({
        "..kkkkkk",
        ".kBnnnnn",
        "kBnBBBBB",
        "knBbbbbb",
        "knBbk...",
        "knBb....",
        "knBb....",
        "knBb....",
    });
    // The rows repeat the ink, light, middle and dark bands at the open ends of the corner piece,
    // in the same order and 4 pixels thick, so edge and corner join without a step. Each row is a
    // single colour, so copies laid end to end show no seam. Changing the bands here means
    // changing the corner too.
    const IndexedImage edge_h = grid({
        "kkkkkkkk",
        "nnnnnnnn",
        "BBBBBBBB",
        "bbbbbbbb",
    });
    const IndexedImage edge_v = transposed(edge_h);
    return {
        pixel_piece(corner, 0, 0),
        pixel_piece(mirrored(corner), -8, 0),
        pixel_piece(flipped(corner), 0, -8),
        pixel_piece(flipped(mirrored(corner)), -8, -8),
        pixel_piece(edge_h, 0, 0),
        pixel_piece(flipped(edge_h), 0, -4),
        pixel_piece(edge_v, 0, 0),
        pixel_piece(mirrored(edge_v), -4, 0),
    };
}

// Returns the plate, three rivets, the gem and then the weapon icons. Icons start at frame 5, so
// weapon mode m is frame 5 + m: the shield, mode 5, is frame 10. Adding a piece before them or
// reordering the icons breaks that sum.
std::vector<Piece> hud_pieces() {
    std::vector<Piece> out;
    // Frame 0: the bronze plate behind the weapon socket, the two bars and the orb counter,
    // in screen coordinates.
    const Scene plate = [](float x, float y) {
        // Distance to the plate's outline, zero or less inside. The smallest of the three box
        // distances gives their union, so the boxes merge into one silhouette. The first box
        // starts at y -4, above the image, so the plate runs off the top of the screen.
        auto d = [](float px, float py) {
            const float a = rounded_box(px, py, 0, -4, 40, 38, 6);
            const float b = rounded_box(px, py, 30, 8, 112, 24, 4);
            const float c = rounded_box(px, py, 38, 20, 78, 38, 5);
            return std::min(a, std::min(b, c));
        };
        // Recesses: the weapon socket, the bar groove, the counter window.
        const float socket = rounded_box(x, y, 4, 15, 24, 35, 3);
        // A single groove holds both bars.
        const float groove = rounded_box(x, y, 40, 11, 110, 21, 1);
        const float window = rounded_box(x, y, 44, 23, 73, 36, 3);
        // The same union by smallest value, this time for the three hollows.
        const float recess = std::min(socket, std::min(groove, window));
        // Recesses are tested before the bevel, so they cut through the plate's stone. The
        // outermost pixel of a hollow is dark bronze, as a lip; deeper in, the night ramp
        // brightens downwards, from 0.15 at y 10 through 0.275 at y 23 to 0.40 at y 36.
        if (d(x, y) <= 0 && recess <= 0) {
            if (recess > -1) return Paint::solid(kBronze0);
            return Paint::along(kRampNight, 0.15f + 0.25f * clamp01((y - 10) / 26));
        }
        BevelStyle st;
        st.fill = kRampStone;
        st.fill_top = 0.55f;
        st.fill_bottom = 0.1f;
        st.light = kGold2;
        st.dark = kBronze0;
        st.grain = 0.35f;
        st.seed = 7;
        // The outline is handed over as a function, not as one distance. The 0 and 38 are the top
        // and bottom rows of the plate.
        return bevel(d, x, y, 0, 38, st);
    };
    out.push_back(piece_at(render(plate, 112, 38), 0, 0));
    // Frames 1-4: rivets and the storm gem at the plate's top corner.
    const IndexedImage rivet = grid({
        ".kk.",
        "kYGk",
        "kGdk",
        ".kk.",
    });
    const IndexedImage gem = grid({
        "..kkk..",
        ".kLZLk.",
        "kqLZLRk",
        "kRqLqRk",
        ".kRqRk.",
        "..krk..",
        "...k...",
    });
    // These offsets are places on the plate, so rivets and gem line up only when drawn from the
    // same position as frame 0.
    out.push_back(pixel_piece(rivet, 32, 2));
    out.push_back(pixel_piece(rivet, 104, 14));
    out.push_back(pixel_piece(rivet, 70, 31));
    out.push_back(pixel_piece(gem, 16, 3));
    // Frames 5-10: weapon icons, 16 by 16, by weapon mode.
    const std::vector<std::vector<std::string_view>> icons = {
        {   // 0: twin blades
            "..............kk",
            ".............kwk",
            "kk..........kwUk",
            "kwk........kwUk.",
            "kUwk......kwUk..",
            ".kUwk....kwUk...",
            "..kUwk..kwUk....",
            "...kUwkkwUk.....",
            "....kUwwUk......",
            "....kkUUkk......",
            "...kGk.kkGk.....",
            "..kGk.kk..kGk...",
            ".kgkkYk...kkgk..",
            "kdk.kGk......kdk",
            "kk...kk.......kk",
            "................",
        },
        {   // 1: storm hammer
            "...kkkkkkkk.....",
            "..kTTTTTTTtk....",
            ".kTtttttttSsk...",
            ".kTtqqqqttSsk...",
            ".kTtttttttSsk...",
            "..ksSSSSSSsk....",
            "...kkkGGkkk.....",
            "......kGk.......",
            "......kGk.......",
            "......kgk.......",
            "......kGk.......",
            "......kgk.......",
            "......kGk.......",
            ".....kYGdk......",
            "......kdk.......",
            ".......k........",
        },
        {   // 2: storm channel
            ".........kk.....",
            "........kLk.....",
            ".......kLZk.....",
            "......kLZk......",
            ".....kLZLkkk....",
            "....kLZZZZLk....",
            "...kkkkLZLk.....",
            "......kLZk......",
            ".....kLZk.......",
            "....kLZkk.......",
            "...kLZLLk.......",
            "..kqLkkk........",
            ".kqqk...........",
            ".kqk............",
            "..k.............",
            "................",
        },
        {   // 3: orb burst
            "......kkkk......",
            "....kkRqqRkk....",
            "...kRqQQQqRk....",
            "..kRqQZZZQqRk...",
            "..kqQZZZZZQqk...",
            ".kRqQZZZZZQqRk..",
            ".kRqQZZZZZQqRk..",
            ".kRqQQZZZQQqRk..",
            "..kRqQQQQQqRk...",
            "..kRRqqqqqRRk...",
            "...kkRRRRRkk....",
            ".....kkkkk......",
            "..k.......k.....",
            ".kqk.....kqk....",
            "..k.......k.....",
            "................",
        },
        {   // 4: ember flame
            "........k.......",
            ".......kEk......",
            "......kEfk......",
            "......kEfEk.....",
            ".....kEfFfk..k..",
            "..k..kEfFfEkkEk.",
            ".kEk.kefFFfEkEk.",
            ".kEkkefFFFfEEfk.",
            ".kEEefFFFFFfEfk.",
            ".kEefFFZZFFFffk.",
            "..kefFZZZZFFfk..",
            "..kefFZZZZFfEk..",
            "...kefFFFFfek...",
            "....kkeeeekk....",
            "......kkkk......",
            "................",
        },
        {   // 5: warden shield
            "..kkkkkkkkkkkk..",
            ".kYyyyyyyyyyyGk.",
            ".kyGBBBBBBBBGgk.",
            ".kyBnnnqqnnnBgk.",
            ".kyBnnqQQqnnBgk.",
            ".kyBnqQZZQqnBgk.",
            ".kyBnnqQQqnnBgk.",
            ".kyBnnnqqnnnBgk.",
            "..kyBnnnnnnBgk..",
            "..kyBBnnnnBBgk..",
            "...kyBBnnBBgk...",
            "....kyBBBBgk....",
            ".....kyGGgk.....",
            "......kddk......",
            ".......kk.......",
            "................",
        },
    };
    // Offset (0, 0) makes the draw position the icon's top-left corner; the place on the screen is
    // left to the caller.
    for (const auto& rows : icons) out.push_back(pixel_piece(grid(rows), 0, 0));
    return out;
}

std::vector<Piece> rune_pieces() {
    // A storm rune turning: eight frames, each a ring with three spokes at a new angle,
    // centred on the position.
    std::vector<Piece> out;
    // Each frame turns the rune by 15 degrees, so eight frames cover 120 degrees, which is the
    // spacing of the three spokes. Frame 7 stands at 105 degrees, and the next step looks just
    // like frame 0, so the loop has no jump. Changing the number of frames or spokes means
    // changing the step as well.
    for (int f = 0; f < 8; ++f) {
        const float turn = static_cast<float>(f) * 3.14159265f / 12.0f;
        const Scene rune = [turn](float x, float y) {
            const float cx = 12, cy = 12;
            const float dx = x - cx, dy = y - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > 11.5f) return Paint::none();
            if (r > 10.5f) return Paint::solid(kInk);
            // The ring is lit from above: the ramp position is 0.85 from y 6 upwards, 0.6 at the
            // middle height and 0.35 from y 18 downwards.
            if (r > 8.5f) return Paint::along(kRampRune, 0.35f + 0.5f * clamp01((cy - y) / 12 + 0.5f));
            if (r > 7.5f) return Paint::solid(kInk);
            // The first spoke that claims the point decides its colour. The core, within 0.9 of
            // the line, is tested before the wider border, within 1.8. Spokes are 7 long and so
            // end inside the ring's inner ink line at 7.5.
            for (int s = 0; s < 3; ++s) {
                const float a = turn + static_cast<float>(s) * 2.0943951f;
                const Vec tip{cx + std::cos(a) * 7.0f, cy + std::sin(a) * 7.0f};
                const float dist = segment_distance({cx, cy}, tip, x, y);
                // Brightest at the hub and fading outwards: 1 at the centre, about 0.22 at the
                // spoke's tip.
                if (dist < 0.9f) return Paint::along(kRampBolt, 1.0f - r / 9.0f);
                if (dist < 1.8f) return Paint::solid(kRune1);
            }
            if (r < 2.2f) return Paint::solid(kBolt2);
            return Paint::none();
        };
        out.push_back(piece_at(render(rune, 24, 24), -12, -12));
    }
    return out;
}

// Frames 0 to 3 are the heart and 4 to 7 the spark, so a frame is kind * 4 + f. The offset of -24
// is half the 48 pixel image and puts its centre on the draw position.
std::vector<Piece> upgrade_pieces() {
    // Heart crystal (health) and storm spark (magic), each with a glint that travels over
    // four frames. Drawn centred over (120, 108) of the upgrade panel.
    std::vector<Piece> out;
    for (int kind = 0; kind < 2; ++kind)
        for (int f = 0; f < 4; ++f) {
            // The band sits at -12, -3, 6 and 15 over the four frames, which moves it from the
            // lower left to the upper right.
            const float glint = -12.0f + static_cast<float>(f) * 9.0f;
            const Scene crystal = [kind, glint](float x, float y) {
                const float cx = 24, cy = 24;
                // One test per shape, called again with shifted points below to find the outline
                // and to hold the glint off the rim.
                auto inside = [kind, cx, cy](float px, float py) {
                    const float dx = px - cx, dy = py - cy;
                    if (kind == 0) {
                        // The heart curve (x^2 + y^2 - 1)^3 = x^2 y^3, y pointing up.
                        const float hx = dx / 17.0f, hy = -(dy + 3) / 17.0f;
                        const float a = hx * hx + hy * hy - 1;
                        return a * a * a - hx * hx * hy * hy * hy <= 0;
                    }
                    // A four-pointed star, long vertical points.
                    const float ax = std::abs(dx) / 17.0f, ay = std::abs(dy) / 21.0f;
                    // An exponent of 1 would make a plain diamond; below 1 the sides bend inwards
                    // and leave sharp points. On the diagonal, where ax equals ay, the edge lies
                    // at about 0.34 instead of 0.5.
                    return std::pow(ax, 0.65f) + std::pow(ay, 0.65f) <= 1.0f;
                };
                if (!inside(x, y)) return Paint::none();
                // A point inside with a neighbour outside is outline, so the ink line lies within
                // the shape and does not widen it.
                if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1))
                    return Paint::solid(kInk);
                const float dx = x - cx, dy = y - cy;
                // Facets: light from the upper left, a glint band moving across.
                const float facet = ((dx < 0) != (dy < 0)) ? 0.25f : 0.0f;
                // At (-12, -12) from the centre the light is 1.25, clamped to 1; at (12, 12) it is
                // 0.25; at (12, -12) the facet takes it from 0.75 to 0.5.
                const float light = clamp01(0.75f - (dx + dy) / 48.0f - facet);
                // Points with equal dx - dy lie on a line from upper left to lower right. The
                // factor 0.7, close to 1 over the root of 2, turns that difference into a distance
                // in pixels, so the band is about 2.8 pixels wide.
                const float band = std::abs((dx - dy) * 0.7f - glint);
                // The two extra tests look along the band, so it stops short of the outline at
                // both ends. Being tested before the colours below, the glint passes over them,
                // the spark's bright core included.
                if (band < 1.4f && inside(x - 2, y - 2) && inside(x + 2, y + 2)) return Paint::solid(kBolt2);
                if (kind == 0) {
                    if (light > 0.85f) return Paint::solid(kEmber3);
                    if (light > 0.62f) return Paint::solid(kCrimson1);
                    // Light is at most 0.62 here, so 1.6 times it reaches at most 0.992 and
                    // spreads the remaining shades over the whole ramp.
                    return Paint::along(Ramp{kEmber0, 2}, light * 1.6f);
                }
                if (std::hypot(dx, dy) < 3.5f) return Paint::solid(kBolt2);
                return Paint::along(kRampRune, 0.15f + light * 0.85f);
            };
            out.push_back(piece_at(render(crystal, 48, 48), -24, -24));
        }
    return out;
}

// Frames 0 to 9 are the keys, 10 and 11 the weakened mark, and the ten hint plates follow from 12.
std::vector<Piece> marker_pieces() {
    // Key prompts (a key cap with an arrow or a blade) in two flashes each, and the
    // weakened mark, all drawn above an enemy's head.
    std::vector<Piece> out;
    const IndexedImage up = grid({
        "............",
        ".....kk.....",
        "....kZLk....",
        "...kZLLLk...",
        "..kZLLLLLk..",
        "..kkkLLkkk..",
        "....kLLk....",
        "....kLLk....",
        "....kLLk....",
        "....kkkk....",
        "............",
        "............",
    });
    const IndexedImage blade = grid({
        "............",
        "..........k.",
        ".........kZk",
        "........kZk.",
        ".......kZk..",
        "......kZk...",
        "..k..kZk....",
        "...kkZk.....",
        "...kYk......",
        "..kYkk......",
        ".kdk..k.....",
        "..k.........",
    });
    // Draws a 16 by 16 key with the colours of the small caps on the hint plates. The front takes
    // rows 13 and 14, and the 12 by 12 sign, set at (2, 1), ends on row 12 just above it.
    auto key = [](const IndexedImage& sign, bool lit) {
        IndexedImage cap(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
                const bool corner = (x == 0 || x == 15) && (y == 0 || y == 15);
                if (corner) continue;
                cap.set(x, y, edge ? kInk : y >= 13 ? kStone1 : lit ? kGold2 : kStone3);
            }
        cap.blit(sign, 2, 1);
        return cap;
    };
    // Frames 0-9: up, left, strike, right, down, each plain and lit. Above an enemy they are drawn
    // from a point a quarter of its height over its head; as the hint bar, from the bottom-left
    // corner of the view.
    const IndexedImage signs[5] = {up, transposed(up), blade, mirrored(transposed(up)), flipped(up)};
    for (const auto& s : signs) {
        out.push_back(pixel_piece(key(s, false), -8, -20));
        // The lit key sits 2 pixels higher than the plain one, so switching between the two makes
        // it hop as well as flash.
        out.push_back(pixel_piece(key(s, true), -8, -22));
    }
    // Frames 10-11: the weakened mark, a cracked crimson diamond, pulsing.
    const IndexedImage mark = grid({
        "....kk....",
        "...kCCk...",
        "..kCFCck..",
        ".kCFkCcck.",
        "kCCCkkCcck",
        "kcCCCkkcck",
        ".kcCCCkck.",
        "..kccCck..",
        "...kcck...",
        "....kk....",
    });
    out.push_back(pixel_piece(mark, -5, -14));
    // The same image 2 pixels higher: the pulse is movement only, with no change of colour.
    out.push_back(pixel_piece(mark, -5, -16));
    // Hint picture i lands on frames 12 + 2i and 13 + 2i, so the lit push plate is frame 17. A
    // frame added anywhere before this line shifts all of them.
    for (auto& hint : hint_pieces()) out.push_back(std::move(hint));
    return out;
}

}  // namespace stormrend_oathfall_pc::demo
