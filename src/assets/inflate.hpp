// Decoder of zlib-framed deflate streams (RFC 1950/1951).
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

struct DeflateInput;

// One canonical prefix code, as a bit-at-a-time walk reads it.
struct Huffman {
    std::vector<std::uint16_t> symbols;     // coded symbols in canonical code order
    std::array<std::uint16_t, 16> counts{}; // counts[n] = symbols with code length n; counts[0] = 0
    std::uint8_t max_len = 0;

    // One length (0..15, 0 = no code) per symbol. Incomplete and over-subscribed codes are
    // built as they come; only a bit sequence that matches no code fails when decoding.
    static Huffman from_lengths(std::span<const std::uint8_t> lengths);

    // Decodes one symbol one bit at a time, or fails with "deflate: unexpected end" /
    // "deflate: invalid huffman code".
    [[nodiscard]] static Result<std::uint16_t> decode(const Huffman& table, DeflateInput& input);
};

// Bit cursor over the deflate data (the zlib stream without its two header bytes).
struct DeflateInput {
    ByteView data;
    std::size_t position = 0;
    std::uint64_t bit_buffer = 0;
    std::uint32_t bit_count = 0;
};

// Same as Huffman::decode.
[[nodiscard]] Result<std::uint16_t> huffman_decode(const Huffman& table, DeflateInput& input);

// Decodes one Huffman-coded block body into `output` (which is also the window).
[[nodiscard]] Result<void> inflate_block(DeflateInput& input, const Huffman& litlen,
                                               const Huffman& dist, std::vector<std::uint8_t>& output);

// The whole stream, or one of the decoder's message texts.
[[nodiscard]] Result<Bytes> inflate(ByteView bytes);

// Receives a stream's output in order, piece by piece, while the stream is decoded. A piece
// stays readable only during the call.
class InflateSink {
public:
    virtual ~InflateSink() = default;
    virtual void take(ByteView piece) = 0;
};

// Decodes streams into a sink while holding only the 32 KiB that back-references can reach
// plus room to write. Its tables and window are kept from one stream to the next, so a caller
// with many streams allocates them once.
class Inflater {
public:
    Inflater();
    ~Inflater();
    Inflater(Inflater&&) noexcept;
    Inflater& operator=(Inflater&&) noexcept;

    // Decodes and checks the whole stream exactly as inflate() does (same errors at the same
    // points); every output byte goes to `sink` once. Returns the number of output bytes. After
    // a failure the sink has seen part of the output.
    [[nodiscard]] Result<std::uint64_t> run(ByteView bytes, InflateSink& sink);

    struct State;

private:
    std::unique_ptr<State> state_;
};

// One Inflater::run with a fresh Inflater.
[[nodiscard]] Result<std::uint64_t> inflate_to(ByteView bytes, InflateSink& sink);

// The first `keep` bytes of a stream's output, the stream still decoded and checked to its end;
// `total` counts every byte the stream produced.
struct InflatedPrefix {
    Bytes bytes;  // min(keep, total) bytes
    std::uint64_t total = 0;
};
[[nodiscard]] Result<InflatedPrefix> inflate_prefix(ByteView bytes, std::size_t keep);

}  // namespace stormrend_oathfall_pc
