/*
 * Turns letters drawn as text into ink masks that share one cell height, and hands them out as a
 * single list sorted by code. Plain characters are read row by row from a table; accented letters
 * are put together by setting a two-row accent above a mask that has already been made. The work
 * is done once, on the first call of base_glyphs, and must run in that order, since the accented
 * letters look up their bases among the finished plain ones. A badly drawn row or an absent base
 * makes that call throw.
 */
#include "fonts/glyphs.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace stormrend_oathfall_pc::demo {

namespace {

// Rows from the capital line (cell row 3) down, separated by '/'; 'x' is ink.
struct Shape {
    // Must be unique across kShapes and kComposed: duplicates are not merged, and the base lookup
    // takes the first match.
    std::uint32_t code;
    // The rows must be equally wide, and that width becomes the glyph's width, blank columns
    // included: the space is three cells wide without any ink. Leading blank rows push the ink
    // down, so the hyphen with three of them lands on cell row 6. Blank rows at the end can be
    // left out.
    std::string_view rows;
};

// The entries may stand in any order, as the list is sorted later. The longest drawings, such as g
// and the vertical bar, have nine rows and reach cell row 11, so kCellHeight must be at least 12.
// Small letters that take an accent need their two blank rows at the top, because compose finds
// the accent's place from the first inked row.
constexpr Shape kShapes[] = {
    {U' ', "..."},
    {U'!', "x/x/x/x/x/./x"},
    {U'"', "x.x/x.x"},
    {U'#', ".x.x./.x.x./xxxxx/.x.x./xxxxx/.x.x./.x.x."},
    {U'$', "..x../.xxxx/x.x../.xxx./..x.x/xxxx./..x.."},
    {U'%', "xx.../xx..x/...x./..x../.x.../x..xx/...xx"},
    {U'&', ".xx../x..x./x.x../.x.../x.x.x/x..x./.xx.x"},
    {U'\'', "x/x"},
    {U'(', "..x/.x./x../x../x../.x./..x"},
    {U')', "x../.x./..x/..x/..x/.x./x.."},
    {U'*', "...../..x../x.x.x/.xxx./x.x.x/..x.."},
    {U'+', "...../..x../..x../xxxxx/..x../..x.."},
    {U',', "../../../../../.x/.x/x."},
    {U'-', "..../..../..../xxxx"},
    {U'.', "./././././x/x"},
    {U'/', "....x/....x/...x./..x../.x.../x..../x...."},
    {U'0', ".xxx./x...x/x..xx/x.x.x/xx..x/x...x/.xxx."},
    {U'1', ".x./xx./.x./.x./.x./.x./xxx"},
    {U'2', ".xxx./x...x/....x/...x./..x../.x.../xxxxx"},
    {U'3', "xxxxx/...x./..x../...x./....x/x...x/.xxx."},
    {U'4', "...x./..xx./.x.x./x..x./xxxxx/...x./...x."},
    {U'5', "xxxxx/x..../xxxx./....x/....x/x...x/.xxx."},
    {U'6', "..xx./.x.../x..../xxxx./x...x/x...x/.xxx."},
    {U'7', "xxxxx/....x/...x./..x../.x.../.x.../.x..."},
    {U'8', ".xxx./x...x/x...x/.xxx./x...x/x...x/.xxx."},
    {U'9', ".xxx./x...x/x...x/.xxxx/....x/...x./.xx.."},
    {U':', "././x/./././x"},
    {U';', "../../.x/../../../.x/x."},
    {U'<', "...x/..x./.x../x.../.x../..x./...x"},
    {U'=', "..../..../xxxx/..../xxxx"},
    {U'>', "x.../.x../..x./...x/..x./.x../x..."},
    {U'?', ".xxx./x...x/....x/...x./..x../...../..x.."},
    {U'@', ".xxx./x...x/x.xxx/x.x.x/x.xxx/x..../.xxxx"},
    {U'A', ".xxx./x...x/x...x/xxxxx/x...x/x...x/x...x"},
    {U'B', "xxxx./x...x/x...x/xxxx./x...x/x...x/xxxx."},
    {U'C', ".xxx./x...x/x..../x..../x..../x...x/.xxx."},
    {U'D', "xxxx./x...x/x...x/x...x/x...x/x...x/xxxx."},
    {U'E', "xxxxx/x..../x..../xxxx./x..../x..../xxxxx"},
    {U'F', "xxxxx/x..../x..../xxxx./x..../x..../x...."},
    {U'G', ".xxx./x...x/x..../x.xxx/x...x/x...x/.xxxx"},
    {U'H', "x...x/x...x/x...x/xxxxx/x...x/x...x/x...x"},
    {U'I', "xxx/.x./.x./.x./.x./.x./xxx"},
    {U'J', "..xxx/...x./...x./...x./...x./x..x./.xx.."},
    {U'K', "x...x/x..x./x.x../xx.../x.x../x..x./x...x"},
    {U'L', "x..../x..../x..../x..../x..../x..../xxxxx"},
    {U'M', "x...x/xx.xx/x.x.x/x.x.x/x...x/x...x/x...x"},
    {U'N', "x...x/x...x/xx..x/x.x.x/x..xx/x...x/x...x"},
    {U'O', ".xxx./x...x/x...x/x...x/x...x/x...x/.xxx."},
    {U'P', "xxxx./x...x/x...x/xxxx./x..../x..../x...."},
    {U'Q', ".xxx./x...x/x...x/x...x/x.x.x/x..x./.xx.x"},
    {U'R', "xxxx./x...x/x...x/xxxx./x.x../x..x./x...x"},
    {U'S', ".xxxx/x..../x..../.xxx./....x/....x/xxxx."},
    {U'T', "xxxxx/..x../..x../..x../..x../..x../..x.."},
    {U'U', "x...x/x...x/x...x/x...x/x...x/x...x/.xxx."},
    {U'V', "x...x/x...x/x...x/x...x/x...x/.x.x./..x.."},
    {U'W', "x...x/x...x/x...x/x.x.x/x.x.x/x.x.x/.x.x."},
    {U'X', "x...x/x...x/.x.x./..x../.x.x./x...x/x...x"},
    {U'Y', "x...x/x...x/.x.x./..x../..x../..x../..x.."},
    {U'Z', "xxxxx/....x/...x./..x../.x.../x..../xxxxx"},
    {U'[', "xxx/x../x../x../x../x../xxx"},
    {U'\\', "x..../x..../.x.../..x../...x./....x/....x"},
    {U']', "xxx/..x/..x/..x/..x/..x/xxx"},
    {U'^', "..x../.x.x./x...x"},
    {U'_', "...../...../...../...../...../...../...../xxxxx"},
    {U'`', "x./.x"},
    {U'a', "...../...../.xxx./....x/.xxxx/x...x/.xxxx"},
    {U'b', "x..../x..../xxxx./x...x/x...x/x...x/xxxx."},
    {U'c', "..../..../.xxx/x.../x.../x.../.xxx"},
    {U'd', "....x/....x/.xxxx/x...x/x...x/x...x/.xxxx"},
    {U'e', "...../...../.xxx./x...x/xxxxx/x..../.xxx."},
    {U'f', "..xx/.x../xxxx/.x../.x../.x../.x.."},
    {U'g', "...../...../.xxxx/x...x/x...x/x...x/.xxxx/....x/.xxx."},
    {U'h', "x..../x..../xxxx./x...x/x...x/x...x/x...x"},
    {U'i', "x/./x/x/x/x/x"},
    {U'j', "..x/.../..x/..x/..x/..x/..x/x.x/.x."},
    {U'k', "x.../x.../x..x/x.x./xx../x.x./x..x"},
    {U'l', "x./x./x./x./x./x./.x"},
    {U'm', "...../...../xx.x./x.x.x/x.x.x/x.x.x/x.x.x"},
    {U'n', "...../...../xxxx./x...x/x...x/x...x/x...x"},
    {U'o', "...../...../.xxx./x...x/x...x/x...x/.xxx."},
    {U'p', "...../...../xxxx./x...x/x...x/x...x/xxxx./x..../x...."},
    {U'q', "...../...../.xxxx/x...x/x...x/x...x/.xxxx/....x/....x"},
    {U'r', "..../..../x.xx/xx../x.../x.../x..."},
    {U's', "..../..../.xxx/x.../.xx./...x/xxx."},
    {U't', ".x./.x./xxx/.x./.x./.x./..x"},
    {U'u', "...../...../x...x/x...x/x...x/x...x/.xxxx"},
    {U'v', "...../...../x...x/x...x/x...x/.x.x./..x.."},
    {U'w', "...../...../x...x/x...x/x.x.x/x.x.x/.x.x."},
    {U'x', "...../...../x...x/.x.x./..x../.x.x./x...x"},
    {U'y', "...../...../x...x/x...x/x...x/x...x/.xxxx/....x/.xxx."},
    {U'z', "...../...../xxxxx/...x./..x../.x.../xxxxx"},
    {U'{', "..x/.x./.x./x../.x./.x./..x"},
    {U'|', "x/x/x/x/x/x/x/x/x"},
    {U'}', "x../.x./.x./..x/.x./.x./x.."},
    {U'~', "...../...../.x.../x.x.x/...x."},
    {U'\u00A1', "./././x/./x/x/x/x"},                       // inverted exclamation
    {U'\u00AA', ".xx/x.x/.xx/.../xxx"},                         // feminine ordinal
    {U'\u00AB', "...../...../..x.x/.x.x./x.x../.x.x./..x.x"},   // guillemets
    {U'\u00B0', ".x./x.x/.x."},
    {U'\u00B7', "./././x"},
    {U'\u00BA', ".x./x.x/.x./.../xxx"},
    {U'\u00BB', "...../...../x.x../.x.x./..x.x/.x.x./x.x.."},
    {U'\u00BF', "..x../...../..x../.x.../x..../x...x/.xxx."},   // inverted question mark
    {U'\u00C6', ".xxxxxx/x..x.../x..x.../xxxxxx./x..x.../x..x.../x..xxxx"},
    {U'\u00C7', ".xxx./x...x/x..../x..../x..../x...x/.xxx./..x../.xx.."},
    {U'\u00DF', ".xx../x..x./x..x./x.x../x..x./x...x/x.xx."},
    {U'\u00E6', "......./......./.xx.xx./...x..x/.xxxxxx/x..x.../.xx.xxx"},
    {U'\u00E7', "..../..../.xxx/x.../x.../x.../.xxx/..x./.xx."},
    {U'\u0152', ".xxxxxx/x..x.../x..x.../x..xxx./x..x.../x..x.../.xxxxxx"},
    {U'\u0153', "......./......./.xx.xx./x..x..x/x..xxxx/x..x.../.xx.xxx"},
    {U'\u0131', "./././x/x/x/x/x"},                             // dotless i, base of the accented i
    {U'\u2013', "..../..../..../xxxx"},                         // en dash
    {U'\u2014', "......./......./......./xxxxxxx"},             // em dash
    {U'\u2018', ".x/x./x."},
    {U'\u2019', ".x/.x/x."},
    {U'\u201C', ".x.x/x.x./x.x."},
    {U'\u201D', ".x.x/.x.x/x.x."},
    {U'\u201E', "..../..../..../..../..../.x.x/.x.x/x.x."},
    {U'\u2026', "...../...../...../...../...../...../x.x.x"},
    {U'\u20AC', "..xxx/.x.../xxxx./.x.../xxxx./.x.../..xxx"},
};

// Accents, two rows each: above capitals on cell rows 0-1, above small letters on rows 3-4.
struct Accent {
    // Both rows must have the same length: compose measures only the top one and indexes the
    // bottom one with it.
    std::string_view top, bottom;
};
constexpr Accent kGrave{"x..", ".x."};
constexpr Accent kAcute{"..x", ".x."};
constexpr Accent kCircumflex{".x.", "x.x"};
// On a small letter the second accent row lies directly on top of the letter, so leaving it blank
// keeps the dots apart from it.
constexpr Accent kDiaeresis{"x.x", "..."};
// Five columns wide, unlike the others with three; the letters that use it are five wide as well,
// so it does not widen them.
constexpr Accent kTilde{".xx.x", "x..x."};

struct Composed {
    std::uint32_t code;
    // Has to be a code from kShapes, not another composed letter, because composed letters are not
    // yet in the list that is searched.
    std::uint32_t base;
    const Accent* accent;
};

// The accented small i is built on the dotless U+0131. The ordinary i would keep its dot, and
// since that dot lies on the capital line, compose would also place the accent as for a capital.
const Composed kComposed[] = {
    {U'\u00C0', U'A', &kGrave},     {U'\u00C1', U'A', &kAcute},     {U'\u00C2', U'A', &kCircumflex},
    {U'\u00C3', U'A', &kTilde},     {U'\u00C4', U'A', &kDiaeresis}, {U'\u00C8', U'E', &kGrave},
    {U'\u00C9', U'E', &kAcute},     {U'\u00CA', U'E', &kCircumflex}, {U'\u00CB', U'E', &kDiaeresis},
    {U'\u00CC', U'I', &kGrave},     {U'\u00CD', U'I', &kAcute},     {U'\u00CE', U'I', &kCircumflex},
    {U'\u00CF', U'I', &kDiaeresis}, {U'\u00D1', U'N', &kTilde},     {U'\u00D2', U'O', &kGrave},
    {U'\u00D3', U'O', &kAcute},     {U'\u00D4', U'O', &kCircumflex}, {U'\u00D5', U'O', &kTilde},
    {U'\u00D6', U'O', &kDiaeresis}, {U'\u00D9', U'U', &kGrave},     {U'\u00DA', U'U', &kAcute},
    {U'\u00DB', U'U', &kCircumflex}, {U'\u00DC', U'U', &kDiaeresis}, {U'\u00E0', U'a', &kGrave},
    {U'\u00E1', U'a', &kAcute},     {U'\u00E2', U'a', &kCircumflex}, {U'\u00E3', U'a', &kTilde},
    {U'\u00E4', U'a', &kDiaeresis}, {U'\u00E8', U'e', &kGrave},     {U'\u00E9', U'e', &kAcute},
    {U'\u00EA', U'e', &kCircumflex}, {U'\u00EB', U'e', &kDiaeresis}, {U'\u00EC', U'\u0131', &kGrave},
    {U'\u00ED', U'\u0131', &kAcute}, {U'\u00EE', U'\u0131', &kCircumflex}, {U'\u00EF', U'\u0131', &kDiaeresis},
    {U'\u00F1', U'n', &kTilde},     {U'\u00F2', U'o', &kGrave},     {U'\u00F3', U'o', &kAcute},
    {U'\u00F4', U'o', &kCircumflex}, {U'\u00F5', U'o', &kTilde},     {U'\u00F6', U'o', &kDiaeresis},
    {U'\u00F9', U'u', &kGrave},     {U'\u00FA', U'u', &kAcute},     {U'\u00FB', U'u', &kCircumflex},
    {U'\u00FC', U'u', &kDiaeresis}, {U'\u00FF', U'y', &kDiaeresis}, {U'\u0178', U'Y', &kDiaeresis},
};

// Reads a drawing into a mask of full cell height, with its first row on the capital line. For
// example, "x.x/x.x" gives a mask three wide with ink in columns 0 and 2 of cell rows 3 and 4.
IndexedImage shape_mask(std::string_view rows) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const auto slash = rows.find('/', start);
        // The last row has no slash after it, so it takes the rest of the string and ends the
        // loop; a drawing with n slashes has n + 1 rows.
        lines.push_back(rows.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    IndexedImage cell(static_cast<int>(lines.front().size()), kCellHeight);
    for (std::size_t r = 0; r < lines.size(); ++r) {
        // Without this check a row that is too long would set cells beyond the mask's width, and
        // one that is too short would silently lose its right side.
        if (lines[r].size() != lines.front().size()) throw std::logic_error("glyph rows differ in width");
        for (std::size_t c = 0; c < lines[r].size(); ++c)
            if (lines[r][c] == 'x') cell.set(static_cast<int>(c), kCapTop + static_cast<int>(r), 1);
    }
    return cell;
}

// Centres the base and the accent in a new mask as wide as the wider of the two. For the accented
// small i, the one-column stem moves to column 1 of a mask three wide, and the acute fills column
// 2 on row 3 and column 1 on row 4, right above the stem on row 5. The letter's advance grows with
// that width.
IndexedImage compose(const IndexedImage& base, const Accent& accent) {
    const int aw = static_cast<int>(accent.top.size());
    const int width = std::max(base.width, aw);
    IndexedImage out(width, kCellHeight);
    // Only the column changes: the base mask already has the full cell height, so its rows, and
    // with them the baseline, stay where they are.
    out.blit(base, (width - base.width) / 2, 0);
    // Capitals start on row 3, small letters on row 5: the accent sits two rows above.
    int top_row = kCellHeight;
    // The break leaves only the inner loop; the outer one stops because top_row no longer holds
    // its starting value.
    for (int y = 0; y < base.height && top_row == kCellHeight; ++y)
        for (int x = 0; x < base.width; ++x)
            if (base.at(x, y)) {
                top_row = y;
                break;
            }
    // Two rows above a capital would be row 1, and the accent would touch the letter. Row 0 leaves
    // cell row 2 free between them. A small letter starting on row 5 gets 5 - 2 = 3, so its accent
    // fills rows 3 and 4 without a gap.
    const int accent_row = top_row == kCapTop ? 0 : top_row - 2;
    const int ax = (width - aw) / 2;
    for (int c = 0; c < aw; ++c) {
        // The accent only adds ink, after the base has been copied, so it cannot erase any part of
        // the letter.
        if (accent.top[static_cast<std::size_t>(c)] == 'x') out.set(ax + c, accent_row, 1);
        if (accent.bottom[static_cast<std::size_t>(c)] == 'x') out.set(ax + c, accent_row + 1, 1);
    }
    return out;
}

}  // namespace

// The list is built on the first call and kept for the rest of the program, so callers may hold on
// to the reference. If building throws, nothing is kept and the next call tries again.
const std::vector<BaseGlyph>& base_glyphs() {
    static const std::vector<BaseGlyph> glyphs = [] {
        std::vector<BaseGlyph> out;
        for (const auto& s : kShapes) out.push_back({s.code, shape_mask(s.rows)});
        // Returns a reference into out, which holds only while out does not grow.
        auto find = [&](std::uint32_t code) -> const IndexedImage& {
            for (const auto& g : out)
                if (g.code == code) return g.mask;
            throw std::logic_error("accent base missing");
        };
        // Collected apart from out for that reason: appending there directly could move the masks
        // while compose is still reading one, and would let find see composed letters as well.
        std::vector<BaseGlyph> composed;
        for (const auto& c : kComposed) composed.push_back({c.code, compose(find(c.base), *c.accent)});
        out.insert(out.end(), composed.begin(), composed.end());
        // The tables interleave, for instance the composed U+00C0 belongs between the drawn U+00BF
        // and U+00C6, so appending alone would not give ascending codes. build keeps this order,
        // and FontArt states it for its glyphs.
        std::sort(out.begin(), out.end(), [](const BaseGlyph& a, const BaseGlyph& b) { return a.code < b.code; });
        return out;
    }();
    return glyphs;
}

}  // namespace stormrend_oathfall_pc::demo
