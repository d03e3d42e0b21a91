#include "packs/builders.hpp"

namespace stormrend_oathfall_pc::demo {

PackSet build_all() {
    PackSet packs;
    build_shell_pack(packs);
    build_language_packs(packs);
    build_brute_pack(packs);
    return packs;
}

}  // namespace stormrend_oathfall_pc::demo
