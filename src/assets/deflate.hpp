// Deflate compression in a zlib frame (RFC 1950/1951), for the pictures the program writes for
// its user (screenshots, HD play frames).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

// A zlib stream holding `data`. Matches are found with hash chains over the 32 KiB window (with
// one step of lazy matching); each block of tokens is written with Huffman codes of its own,
// with the fixed codes, or stored, whichever is the smallest. The output depends only on the
// input.
Bytes zlib_compress(ByteView data);

// Huffman code lengths of at most `limit` bits for symbols with these counts (0: no code). A
// code with symbols always has at least two, so that it is complete.
std::vector<std::uint8_t> huffman_code_lengths(std::span<const std::uint32_t> counts, unsigned limit);

}  // namespace stormrend_oathfall_pc
