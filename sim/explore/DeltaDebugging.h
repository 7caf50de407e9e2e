#pragma once
// Delta debugging (ddmin): the smallest subset of a failing set of elements that still fails, with
// every element of the result needed: leaving out any one of them no longer fails (1-minimal). The
// set is split into n parts; a part that fails alone, else a complement (the set without one part)
// that fails, is kept and the search goes on with it; when none fails the parts are made smaller,
// down to single elements. Each round's candidates are handed over together (Probe), so that they
// can be played at once; the first failing one in their order is taken, so the result does not
// depend on how many are played at once.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace sim {

using Elements = std::vector<int>;  // indices into what is being shrunk, in order

// Plays the candidates (in order) and returns the index of the first that fails as the whole did;
// nothing when none does, or when the search must stop (time up, a stop signal).
using Probe = std::function<std::optional<size_t>(const std::vector<Elements>& candidates)>;

// `failing` fails; returns a 1-minimal subset of it, unless `over` said to stop first (the smallest
// failing subset found so far then).
inline Elements DeltaDebug(Elements failing, const Probe& probe, const std::function<bool()>& over) {
    size_t parts = 2;
    while (!failing.empty() && !over()) {
        parts = std::min(parts, failing.size());
        std::vector<Elements> chunks;
        const size_t size = failing.size();
        for (size_t i = 0; i < parts; ++i) {
            const size_t begin = size * i / parts;
            const size_t end = size * (i + 1) / parts;
            chunks.emplace_back(failing.begin() + static_cast<long>(begin), failing.begin() + static_cast<long>(end));
        }
        // The parts alone (not worth it with two: each is the other's complement), then the complements.
        std::vector<Elements> candidates;
        if (parts > 2)
            for (const Elements& chunk : chunks) candidates.push_back(chunk);
        const size_t complementsAt = candidates.size();
        for (size_t i = 0; i < parts; ++i) {
            Elements rest;
            for (size_t j = 0; j < parts; ++j)
                if (j != i) rest.insert(rest.end(), chunks[j].begin(), chunks[j].end());
            candidates.push_back(rest);
        }
        // A single element left: whether it is needed at all.
        if (size == 1) candidates = {Elements{}};
        const std::optional<size_t> taken = probe(candidates);
        if (taken) {
            failing = candidates[*taken];
            // A part kept: split it in two again; a complement kept: one part fewer.
            parts = *taken < complementsAt ? 2 : std::max<size_t>(parts - 1, 2);
            continue;
        }
        if (over() || parts >= size) break;  // stopped, or every single element is needed
        parts = std::min(size, parts * 2);
    }
    return failing;
}

}  // namespace sim
