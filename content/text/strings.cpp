/*
 * Builds the full string table of one language by merging three sources: the shared language
 * names, the general texts and the story. A later source overwrites an earlier one at the same
 * index, and slots that nobody fills stay empty. Texts are copied, so the caller owns the result.
 */
#include "text/strings.hpp"

#include "text/story.hpp"

#include <stdexcept>

namespace stormrend_oathfall_pc::demo {

namespace {

// Every language is listed under its own name in every table.
constexpr TextEntry kLanguageNames[] = {
    {23, "English"}, {24, "Français"}, {21, "Deutsch"}, {20, "Español"}, {22, "Italiano"}, {19, "Português"},
};

}  // namespace

std::vector<std::string> language_table(int language) {
    // Both arrays follow the header's language order: index 4 picks texts_it and story_it.
    static const std::vector<TextEntry>& (*const kTexts[kLanguageCount])() = {texts_en, texts_fr, texts_de,
                                                                            texts_es, texts_it, texts_pt};
    static const std::vector<TextEntry>& (*const kStory[kLanguageCount])() = {story_en, story_fr, story_de,
                                                                            story_es, story_it, story_pt};
    if (language < 0 || language >= kLanguageCount) throw std::out_of_range("language index");
    std::vector<std::string> table(kTableSize);
    for (const auto& e : kLanguageNames) table[static_cast<std::size_t>(e.index)] = e.text;
    for (auto* texts : {kTexts[language], kStory[language]})
        for (const auto& e : texts()) {
            // Checked before the cast, which would turn -1 into a huge offset.
            if (e.index < 0 || e.index >= kTableSize) throw std::out_of_range("string index");
            table[static_cast<std::size_t>(e.index)] = e.text;
        }
    return table;
}

}  // namespace stormrend_oathfall_pc::demo
