/*
 * Computes SHA-256 over 64-byte blocks. update() compresses every full block at once and keeps the
 * remainder in block_, so memory use does not grow with the input; finish() pads that remainder,
 * compresses it and writes the state out as bytes. Between updates blockLength_ stays below 64,
 * which both the topping up and the padding rely on. finish() leaves its padding in the buffer and
 * the state, so another message needs a new object.
 */
#include "sha256.h"

#include <algorithm>
#include <cstring>

namespace kestrix {

namespace {

// The first 32 bits of the fractional parts of the cube roots of the first 64
// primes (FIPS 180-4, 4.2.2).
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The first 32 bits of the fractional parts of the square roots of the first
// eight primes (FIPS 180-4, 5.3.3).
constexpr std::array<std::uint32_t, 8> kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// bits must lie between 1 and 31: at 0 the left shift would be by 32, which is undefined for a
// 32-bit value.
constexpr std::uint32_t rotateRight(std::uint32_t value, int bits) {
    return (value >> bits) | (value << (32 - bits));
}

} // namespace

Sha256::Sha256() : state_(kInitialState) {}

void Sha256::compress(const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w{};
    // Assembling the words byte by byte, most significant first, makes the result independent of
    // the host's byte order and of the block's alignment: 61 62 63 80 becomes 0x61626380.
    for (std::size_t t = 0; t < 16; ++t)
        w[t] = std::uint32_t{block[4 * t]} << 24 | std::uint32_t{block[4 * t + 1]} << 16 |
               std::uint32_t{block[4 * t + 2]} << 8 | std::uint32_t{block[4 * t + 3]};
    for (std::size_t t = 16; t < 64; ++t) {
        const std::uint32_t s0 =
            rotateRight(w[t - 15], 7) ^ rotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
        const std::uint32_t s1 =
            rotateRight(w[t - 2], 17) ^ rotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
        // The sums here and in the rounds are meant to wrap modulo 2^32, as unsigned arithmetic
        // does.
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    std::uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
    for (std::size_t t = 0; t < 64; ++t) {
        const std::uint32_t sum1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + sum1 + choice + kRoundConstants[t] + w[t];
        const std::uint32_t sum0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = sum0 + majority;
        // Each variable takes its neighbour's old value, so the moves must run from h up to a; in
        // another order a value would be overwritten before it is passed on.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the state the block began with chains the blocks, so their order counts.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
}

void Sha256::update(std::string_view bytes) {
    totalLength_ += bytes.size();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t left = bytes.size();
    // A waiting remainder is topped up first: with 60 bytes waiting and 10 given, 4 complete the
    // block and 6 are left for the code below.
    if (blockLength_ > 0) {
        const std::size_t taken = std::min(left, block_.size() - blockLength_);
        std::memcpy(block_.data() + blockLength_, data, taken);
        blockLength_ += taken;
        data += taken;
        left -= taken;
        // The input is used up and the block still short; going on would reset blockLength_ to
        // zero and lose the waiting bytes.
        if (blockLength_ < block_.size())
            return;
        compress(block_.data());
        blockLength_ = 0;
    }
    for (; left >= block_.size(); data += block_.size(), left -= block_.size())
        compress(data);
    // Fewer than 64 bytes are left here, and blockLength_ is zero, so they start the block afresh.
    std::memcpy(block_.data(), data, left);
    blockLength_ = left;
}

Sha256::Digest Sha256::finish() {
    // The padding: a one bit, zeros to 56 bytes of the last block, then the
    // length in bits as a big-endian 64-bit number.
    const std::uint64_t bits = totalLength_ * 8;
    block_[blockLength_++] = 0x80;
    // Past 56 the eight length bytes no longer fit, so this block goes off filled with zeros and
    // the length follows in another: 55 waiting bytes need one block, 56 need two.
    if (blockLength_ > 56) {
        std::fill(block_.begin() + static_cast<std::ptrdiff_t>(blockLength_), block_.end(), 0);
        compress(block_.data());
        blockLength_ = 0;
    }
    std::fill(block_.begin() + static_cast<std::ptrdiff_t>(blockLength_), block_.begin() + 56, 0);
    for (int at = 0; at < 8; ++at)
        block_[56 + static_cast<std::size_t>(at)] =
            static_cast<std::uint8_t>(bits >> (56 - 8 * at));
    compress(block_.data());
    Digest digest{};
    for (std::size_t word = 0; word < state_.size(); ++word)
        for (std::size_t at = 0; at < 4; ++at)
            digest[4 * word + at] = static_cast<std::uint8_t>(state_[word] >> (24 - 8 * at));
    return digest;
}

std::string hexDigest(const Sha256::Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0F]);
    }
    return text;
}

std::string sha256Hex(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hexDigest(hash.finish());
}

} // namespace kestrix
