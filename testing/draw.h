#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace kestrix::testing {

// The random choices of one run. They follow from the campaign's seed and the
// run's number alone, so that any run can be drawn again exactly.
class Draw {
public:
    Draw(std::uint64_t seed, int run) {
        std::seed_seq sequence{static_cast<std::uint32_t>(seed),
                               static_cast<std::uint32_t>(seed >> 32),
                               static_cast<std::uint32_t>(run)};
        engine_.seed(sequence);
    }

    // A whole number from lowest to highest, both included.
    int number(int lowest, int highest) {
        return std::uniform_int_distribution<int>(lowest, highest)(engine_);
    }

    bool chance(double probability) { return std::bernoulli_distribution(probability)(engine_); }

    template <typename T> const T& pick(const std::vector<T>& choices) {
        return choices[static_cast<std::size_t>(number(0, static_cast<int>(choices.size()) - 1))];
    }

    // One of the choices, each as likely as its weight.
    template <typename T> T weighted(const std::vector<std::pair<T, int>>& choices) {
        int total = 0;
        for (const auto& choice : choices)
            total += choice.second;
        int at = number(0, total - 1);
        for (const auto& [value, weight] : choices) {
            if (at < weight)
                return value;
            at -= weight;
        }
        return choices.back().first;
    }

private:
    std::mt19937_64 engine_;
};

} // namespace kestrix::testing
