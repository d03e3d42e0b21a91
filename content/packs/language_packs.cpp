/*
 * Encodes each language's string table and stores it under the id at the same index in
 * kLanguageTableIds.
 */
#include "pack_writer.hpp"
#include "packs/builders.hpp"
#include "text/strings.hpp"

namespace stormrend_oathfall_pc::demo {

void build_language_packs(PackSet& packs) {
    for (int lang = 0; lang < kLanguageCount; ++lang)
        packs.put(kLanguageTableIds[static_cast<std::size_t>(lang)], authoring::write_string_table(language_table(lang)),
                  kFlagStrings);
}

}  // namespace stormrend_oathfall_pc::demo
