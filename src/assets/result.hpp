// Passing a failure up: a function that meets a failed result whose error type it shares
// returns `pass_up(result)`, the same error unchanged.
#pragma once

#include <expected>

namespace stormrend_oathfall_pc {

template <typename T, typename E>
[[nodiscard]] std::unexpected<E> pass_up(const std::expected<T, E>& failed) {
    return std::unexpected(failed.error());
}

}  // namespace stormrend_oathfall_pc
