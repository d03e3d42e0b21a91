// Any byte sequence: inflate must return bytes or a message, never crash, and the windowed
// decoding used for PNG data must agree with it on the error and on every kept byte. Where
// this processor has a wider decoding loop than the plain one, the two must agree as well.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "assets/code_paths.hpp"
#include "assets/inflate.hpp"

using namespace stormrend_oathfall_pc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView bytes(data, size);
    auto whole = inflate(bytes);
    // How much to keep comes from the header bytes, which the decoder ignores anyway.
    const std::size_t keep = size >= 2 ? (std::size_t{data[0]} << 8 | data[1]) * 3 : 0;
    auto prefix = inflate_prefix(bytes, keep);
    if (whole.has_value() != prefix.has_value()) __builtin_trap();
    if (const CodePath in_use = code_path(); in_use > CodePath::Plain) {
        limit_code_path(CodePath::Plain);
        const auto plain = inflate(bytes);
        limit_code_path(in_use);
        if (plain.has_value() != whole.has_value()) __builtin_trap();
        if (plain ? *plain != *whole : plain.error() != whole.error()) __builtin_trap();
    }
    if (!whole) {
        if (whole.error() != prefix.error() || whole.error().message.empty()) __builtin_trap();
        return 0;
    }
    if (prefix->total != whole->size()) __builtin_trap();
    const std::size_t kept = std::min(keep, whole->size());
    if (prefix->bytes.size() != kept || !std::equal(prefix->bytes.begin(), prefix->bytes.end(), whole->begin())) {
        __builtin_trap();
    }
    return 0;
}
