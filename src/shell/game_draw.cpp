// What the shell draws: the title art, the language list, the sound prompt, the main menu, the
// help pages, the running level with the pause menu over it, and the complete and death screens.
#include <string>

#include "shell/game.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Draws one frame from what Game currently holds, changing nothing in it. Game::draw clears the
// framebuffer, puts the title art down first, hands over to one drawer chosen by state, and lays
// any notice on top, so later steps cover earlier ones. The drawers use font without testing it
// and rely on draw having returned early when there is none. The running level paints itself
// through gameplay, which the pause and death screens also read for names and counts.
constexpr std::int32_t kAnchorCentreTop = kAnchorHCenter | kAnchorTop;
constexpr std::int32_t kAnchorLeftTop = kAnchorLeft | kAnchorTop;
constexpr Pixel kOpaqueBlack = 0xFF000000u;

// String indices the screens show.
constexpr std::size_t kStrSoftLeft = 0, kStrSoftRight = 1, kStrSoftBack = 2;
constexpr std::size_t kStrFirstLevelName = 54;
constexpr std::size_t kStrSoundOn = 234, kStrSoundOff = 235;
constexpr std::size_t kStrMenuTitle = 274;

// The wrap gets 236, and draw_help starts lines at x = 2, so a 236-wide line ends at x = 238.
constexpr std::int32_t kHelpLineLimit = 237;  // every help line is narrower

}  // namespace

// ---------------------------------------------------------------------------------------------
// Drawing

std::vector<std::string> Game::help_lines() const {
    // Wrapping measures words with the font, so without one there are no lines.
    if (!font) return {};
    return wrap_words(*font, help_text, kHelpLineLimit - 1, LeadingSpaces::Keep);
}

void Game::draw_text(const Graphics& g, Framebuffer& fb, const Font& f, std::string_view text, std::int32_t x,
                     std::int32_t y) const {
    f.draw(g, fb, text, x, y, kAnchorCentreTop);
}

void Game::draw_soft_keys(const Graphics& g, Framebuffer& fb) const {
    draw_text(g, fb, *font, string_at(kStrSoftLeft), 60, 306);
    draw_text(g, fb, *font, string_at(kStrSoftRight), 180, 306);
}

void Game::draw(Framebuffer& fb) const {
    // Cleared before the font test, so a missing font gives a black frame and not the previous
    // picture.
    fb.clear(kOpaqueBlack);
    if (!font) return;
    const Graphics g = Graphics::for_framebuffer(fb);

    // Also drawn while Playing, where the level or its placeholder goes over it; the help page
    // keeps the plain black.
    if (state != State::HelpAbout && title_art && title_art->image) {
        for (std::size_t f = 0; f < 2 && f < title_art->frames.size(); ++f) {
            draw_sprite_frame(g, fb, *title_art->image, title_art->frames[f], 120, 0, 0);
        }
    }
    switch (state) {
        case State::LanguageSelect: draw_language_select(g, fb); break;
        case State::AudioPrompt:
            for (std::size_t i = 0; i < dialog.size(); ++i) {
                draw_text(g, fb, *font, dialog[i].text, 120, 55 + static_cast<std::int32_t>(i) * line_height);
            }
            break;
        case State::MainMenu: draw_main_menu(g, fb); break;
        case State::Playing:
            // enter_playing leaves gameplay empty when a load fails. Leaving here also keeps
            // draw_pause_menu, which dereferences gameplay, from running without a level.
            if (!gameplay) {
                draw_placeholder(g, fb);
                break;
            }
            gameplay->draw(fb, resources, *font);
            if (pause.open) draw_pause_menu(g, fb);
            break;
        case State::LevelComplete: draw_level_complete(g, fb); break;
        case State::Dead: draw_dead(g, fb); break;
        case State::HelpAbout: draw_help(g, fb); break;
        case State::Boot:
        case State::Exited:
            break;
    }
    if (!notice_.empty()) draw_notice(g, fb);
}

void Game::draw_notice(const Graphics& g, Framebuffer& fb) const {
    // A black band along the bottom with the text in it, over the level and the soft keys.
    constexpr std::int32_t kBandPadding = 3;
    const std::int32_t band = line_height + 2 * kBandPadding;
    // A copy, because the fill needs its own colour while the text below is still drawn with the
    // unchanged g.
    Graphics under = g;
    under.color = kOpaqueBlack;
    under.fill_rect(fb, 0, kScreenHeight - band, kScreenWidth, band);
    // With a line height of 16 the band is 22 high and the text starts 3 below its top edge.
    draw_text(g, fb, *font, notice_, 120, kScreenHeight - band + kBandPadding);
}

void Game::draw_placeholder(const Graphics& g, Framebuffer& fb) const {
    const std::uint32_t id = pending_level.value_or(0);
    std::string name = id == ids::kArena        ? std::string("Arena")
                       : id == ids::kLevelIds[0] ? string_at(kStrFirstLevelName)
                                                 : "level " + std::to_string(id);
    draw_text(g, fb, *font, name, 120, 140);
    draw_text(g, fb, *font, "gameplay: slice 3", 120, 160);
}

void Game::draw_pause_menu(const Graphics& g, Framebuffer& fb) const {
    const LevelState& level = gameplay->view();
    // Level names lie in a row in the string table: level number 3 reads string 54 + 3 = 57. The
    // arena has no entry there.
    const std::string name = level.arena ? std::string("Arena") : string_at(kStrFirstLevelName + level.level_number);
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function.
    stormrend_oathfall_pc::draw_pause_menu(g, fb, *font, pause, name, sound_setting == kSoundOff);
}

void Game::draw_level_complete(const Graphics& g, Framebuffer& fb) const {
    draw_text(g, fb, *font, "Level Complete", 120, 140);
    // This count is the copy record_level_complete took, while draw_dead reads the level itself.
    draw_text(g, fb, *font, "Kills: " + std::to_string(kills), 120, 170);
    draw_text(g, fb, *font, "Select: continue", 120, 200);
    draw_text(g, fb, *font, "Exit: main menu", 120, 220);
}

void Game::draw_dead(const Graphics& g, Framebuffer& fb) const {
    draw_text(g, fb, *font, "You Are Dead", 120, 140);
    if (!gameplay || !gameplay->view().arena) return;
    draw_text(g, fb, *font, "Number of Kills: " + std::to_string(gameplay->view().kills), 120, 170);
    // record_death has already updated the save. Beating a record of 9 with 12 shows "New
    // Record!"; equalling it with 9 shows "Record: 9", since only a higher count is new.
    draw_text(g, fb, *font,
              new_record ? std::string("New Record!") : "Record: " + std::to_string(save[save_index::kArenaRecord]),
              120, 200);
}

void Game::draw_language_select(const Graphics& g, Framebuffer& fb) const {
    // Rows are a line and a quarter apart: a line height of 16 gives a step of 20 and rows at y =
    // 80, 100, 120.
    const std::int32_t step = line_height + line_height / 4;
    for (std::size_t i = 0; i < kLanguageNameStrings.size(); ++i) {
        const std::int32_t y = 5 * line_height + static_cast<std::int32_t>(i) * step;
        draw_text(g, fb, *font, string_at(kLanguageNameStrings[i]), 120, y);
        if (i == language && arrow_art && arrow_art->image) {
            const auto& frames = arrow_art->frames;
            const std::int32_t ay = y + line_height / 4;
            // Each arrow has its own size check, so art with only three frames still shows the
            // left one.
            if (frames.size() > 2) draw_sprite_frame(g, fb, *arrow_art->image, frames[2], 60 - frames[2].width, ay, 0);
            if (frames.size() > 3) draw_sprite_frame(g, fb, *arrow_art->image, frames[3], 180, ay, 0);
        }
    }
    draw_soft_keys(g, fb);
}

std::string Game::menu_label() const {
    if (!menu) return {};
    const std::uint32_t item = menu->current();
    // The language item shows the name of the language after the current one, not the current one;
    // the remainder wraps the last back to the first.
    const std::uint32_t label = Menu::label(item);
    std::string text = label == kMenuLabelNextLanguage
                           ? string_at(kLanguageNameStrings[(language + 1) % kLanguageNameStrings.size()])
                           : string_at(label);
    if (Menu::action(item) == static_cast<std::uint32_t>(MenuAction::SoundToggle)) {
        // Any setting other than kSoundOff gets the "on" string, including one not asked for yet.
        text += " " + string_at(sound_setting == kSoundOff ? kStrSoundOff : kStrSoundOn);
    }
    return text;
}

void Game::draw_main_menu(const Graphics& g, Framebuffer& fb) const {
    std::int32_t t = 39;
    if (title_art) {
        // The title goes below the two frames that draw placed at the top: heights of 50 and 30
        // give t = 80, and with a line height of 16 the item follows at 112.
        t = 0;
        for (std::size_t f = 0; f < 2 && f < title_art->frames.size(); ++f) t += title_art->frames[f].height;
    }
    if (title_font) draw_text(g, fb, *title_font, string_at(kStrMenuTitle), 120, t);
    if (value_font) draw_text(g, fb, *value_font, menu_label(), 120, t + 2 * line_height);
    if (menu && arrow_art && arrow_art->image) {
        const auto& frames = arrow_art->frames;
        const std::int32_t ay = t + 2 * line_height + line_height / 8 + 4;
        if (frames.size() > 2 && menu->menu_end() < menu->cursor) {
            // With frames 8 wide and a gap of 50, the left arrow is placed at 120 - 16 - 50 = 54
            // and the right one at 120 + 50 + 8 = 178.
            draw_sprite_frame(g, fb, *arrow_art->image, frames[2], 120 - 2 * frames[2].width - arrow_gap, ay, 0);
        }
        if (frames.size() > 3 && menu->has_selectable_after()) {
            draw_sprite_frame(g, fb, *arrow_art->image, frames[3], 120 + arrow_gap + frames[3].width, ay, 0);
        }
    }
    if (title_art && title_art->image) {
        for (std::size_t f = 2; f < 5 && f < title_art->frames.size(); ++f) {
            draw_sprite_frame(g, fb, *title_art->image, title_art->frames[f], kScreenWidth, kScreenHeight, 0);
        }
    }
    draw_soft_keys(g, fb);
}

void Game::draw_help(const Graphics& g, Framebuffer& fb) const {
    const auto lines = help_lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A larger help_scroll moves the text up.
        const std::int32_t y = kHelpLineStep * static_cast<std::int32_t>(i) - help_scroll;
        // A line exactly one step above the top is still drawn, so lines scrolling out are not
        // dropped early.
        if (y < -kHelpLineStep || y >= kScreenHeight) continue;
        font->draw(g, fb, lines[i], 2, y, kAnchorLeftTop);
    }
    draw_text(g, fb, *font, string_at(kStrSoftBack), 180, 306);
}

}  // namespace stormrend_oathfall_pc
