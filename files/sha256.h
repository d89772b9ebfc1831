#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrix {

// SHA-256 (FIPS 180-4) of bytes given in pieces of any size: the hashes of
// device images, table files and the history's records. Plain C++, no
// library: Debian has no header-only one that the tool could use.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();

    // Adds bytes to what is hashed.
    void update(std::string_view bytes);
    // The hash of everything added; the object is then spent.
    Digest finish();

private:
    void compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> block_{};
    std::size_t blockLength_ = 0;
    std::uint64_t totalLength_ = 0;
};

// The hash as 64 lower-case hex digits.
std::string hexDigest(const Sha256::Digest& digest);

// The SHA-256 of bytes as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

} // namespace kestrix
