// A run's violations summed up by kind.
#include "report/ViolationGroups.h"

#include <cctype>
#include <cstddef>

namespace sim {

bool ViolationGroups::Add(const Violation& violation) {
    ViolationGroup* group = nullptr;
    for (ViolationGroup& known : groups_)
        if (known.kind == violation.kind) group = &known;
    const bool first = group == nullptr;
    if (first) {
        // The new group starts at 0 with empty sets, and the lines below count its first violation
        // like any later one. The pointer is taken after push_back, since growing the vector may
        // move the groups.
        groups_.push_back({violation.kind, 0, {}, {}, violation});
        group = &groups_.back();
    }
    ++group->count;
    // A violation tied to no kickoff is counted but adds none to the set.
    if (violation.kickoff > 0) group->kickoffs.insert(violation.kickoff);
    for (const int game : GamesNamed(violation)) group->games.insert(game);
    return first;
}

std::set<int> GamesNamed(const Violation& violation) {
    std::set<int> games;
    for (const FailedProbe& probe : violation.probes)
        if (probe.game > 0) games.insert(probe.game);
    if (!games.empty()) return games;
    const std::string& what = violation.what;
    static constexpr const char* kGame = "game ";
    // In "endgame 2, game 12" the first hit follows a letter and is skipped, and the second gives
    // 12.
    for (std::size_t at = what.find(kGame); at != std::string::npos; at = what.find(kGame, at + 1)) {
        // A word of its own ("game 2", not "endgame 2"), followed by its number.
        if (at > 0 && std::isalpha(static_cast<unsigned char>(what[at - 1]))) continue;
        std::size_t digits = at + 5;
        int number = 0;
        // Stopping at 100000 keeps the number at 999999 or below, so a long row of digits cannot
        // overflow.
        while (digits < what.size() && std::isdigit(static_cast<unsigned char>(what[digits])) && number < 100000)
            number = number * 10 + (what[digits++] - '0');
        // "game " without a number, or with 0, names no game, so the search goes on.
        if (digits == at + 5 || number == 0) continue;
        games.insert(number);
        return games;
    }
    if (what.find("match host") != std::string::npos) games.insert(1);
    return games;
}

std::string NumberRanges(const std::set<int>& numbers) {
    std::string out;
    // The set is sorted and free of duplicates, so a run ends at the first gap. The inner loop
    // moves the iterator on: 1, 2, 3, 6 gives "1-3", then "6".
    for (auto it = numbers.begin(); it != numbers.end();) {
        const int from = *it;
        int to = from;
        for (++it; it != numbers.end() && *it == to + 1; ++it) to = *it;
        out += (out.empty() ? "" : ", ") + std::to_string(from);
        if (to > from) out += "-" + std::to_string(to);
    }
    return out;
}

std::string GroupLine(const ViolationGroup& group) {
    const Violation& first = group.first;
    std::string where = first.kickoff > 0 ? "kickoff " + std::to_string(first.kickoff) : std::string("the end of the run");
    if (first.shot > 0) where += ", shot " + std::to_string(first.shot);
    std::string line = std::to_string(group.count) + " " + KindRow(group.kind).counted;
    if (group.count == 1) return line + " at " + where + ": " + first.what;
    std::string spread;
    if (!group.kickoffs.empty())
        spread = (group.kickoffs.size() == 1 ? "kickoff " : "kickoffs ") + NumberRanges(group.kickoffs);
    if (!group.games.empty())
        spread += (spread.empty() ? "" : "; ") + std::string(group.games.size() == 1 ? "game " : "games ") +
                  NumberRanges(group.games);
    // Without kickoffs and games the brackets are left out.
    if (!spread.empty()) line += " (" + spread + ")";
    return line + ", the first at " + where + ": " + first.what;
}

}  // namespace sim
