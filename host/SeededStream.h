#pragma once
// A random stream that gives exactly what std::mt19937 seeded from std::seed_seq{words...} gives,
// draw for draw, at a fraction of the cost of setting one up.
//
// The simulator seeds a stream of its own for every place it draws at (a shot, a kickoff's views,
// a message's faults), so that a seed repeats each draw however the run went before it; a place
// draws a few numbers and is done. Setting up the standard engine costs far more than that: the
// seed sequence's mixing of 624 words (with a division for every index) and a twist of all 624
// words before the first draw. Here the mixing walks the words without divisions, and the twist is
// done word by word as draws ask for them, in the order and place the standard's batch twist works
// in, so every word drawn is the one the standard engine would give. Both algorithms are the C++
// standard's own ([rand.util.seedseq], [rand.eng.mers]), so results are the same with any library.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace host {

class SeededStream {
public:
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

    // As std::mt19937(seed).
    explicit SeededStream(std::uint32_t seed) {
        state_[0] = seed;
        for (std::size_t i = 1; i < kWords; ++i)
            state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    }

    // As std::mt19937 seeded from std::seed_seq{words...}.
    SeededStream(std::initializer_list<std::uint32_t> words) {
        MixSeedSequence(words);
        // The engine takes the sequence's words as its state; an all-zero state (but for the first
        // word's low bits, which the twist never reads) would draw zeros forever.
        bool zero = (state_[0] & kUpperMask) == 0;
        for (std::size_t i = 1; zero && i < kWords; ++i) zero = state_[i] == 0;
        if (zero) state_[0] = kUpperMask;
    }

    result_type operator()() {
        if (next_ == kWords) next_ = 0;
        TwistWord(next_);
        result_type y = state_[next_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

private:
    static constexpr std::size_t kWords = 624;
    static constexpr std::size_t kShift = 397;
    static constexpr std::uint32_t kUpperMask = 0x80000000u;
    static constexpr std::uint32_t kLowerMask = 0x7fffffffu;

    // Word i of the next state, in place: the batch twist's step for i. Taken in order from word 0,
    // each step reads what the batch twist reads at that step: words above i not yet twisted, words
    // below it already twisted.
    void TwistWord(std::size_t i) {
        const std::size_t following = i + 1 == kWords ? 0 : i + 1;
        const std::size_t shifted = i + kShift < kWords ? i + kShift : i + kShift - kWords;
        const std::uint32_t y = (state_[i] & kUpperMask) | (state_[following] & kLowerMask);
        state_[i] = state_[shifted] ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908b0dfu : 0u);
    }

    // std::seed_seq::generate into the whole state, its indices (k + offset) mod 624 kept as running
    // counters rather than divided out each time.
    void MixSeedSequence(std::initializer_list<std::uint32_t> words) {
        constexpr std::size_t n = kWords;
        constexpr std::size_t t = 11;  // for n >= 623
        constexpr std::size_t p = (n - t) / 2;
        constexpr std::size_t q = p + t;
        const std::size_t s = words.size();
        const std::size_t m = std::max(s + 1, n);
        state_.fill(0x8b8b8b8bu);
        auto mixed = [](std::uint32_t x) { return x ^ (x >> 27); };
        auto wrap = [](std::size_t& index) {
            if (++index == n) index = 0;
        };
        std::size_t at = 0, atP = p, atQ = q, before = n - 1;
        const std::uint32_t* word = words.begin();
        for (std::size_t k = 0; k < m; ++k) {
            const std::uint32_t r1 = 1664525u * mixed(state_[at] ^ state_[atP] ^ state_[before]);
            std::uint32_t r2 = r1 + static_cast<std::uint32_t>(at);
            if (k == 0) r2 = r1 + static_cast<std::uint32_t>(s);
            else if (k <= s) r2 += *word++;
            state_[atP] += r1;
            state_[atQ] += r2;
            state_[at] = r2;
            before = at;
            wrap(at);
            wrap(atP);
            wrap(atQ);
        }
        for (std::size_t k = m; k < m + n; ++k) {
            const std::uint32_t r3 = 1566083941u * mixed(state_[at] + state_[atP] + state_[before]);
            const std::uint32_t r4 = r3 - static_cast<std::uint32_t>(at);
            state_[atP] ^= r3;
            state_[atQ] ^= r4;
            state_[at] = r4;
            before = at;
            wrap(at);
            wrap(atP);
            wrap(atQ);
        }
    }

    std::array<std::uint32_t, kWords> state_{};
    std::size_t next_ = kWords;  // the next word drawn; kWords: none twisted yet
};

}  // namespace host
