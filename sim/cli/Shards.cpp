// --shard K/N and the test runners' sharding variables, checked against each other.
#include "cli/Shards.h"

#include <cerrno>
#include <cstdlib>

namespace sim {

namespace {

// Settles which shard of the runs is played, from the --shard text and two pairs of environment
// variables, and stores it in the options. Each source takes the same path: Whole turns its digits
// into numbers, Refused checks their range, and the resulting Shard carries its source's name for
// messages. ResolveShard reads both pairs before the --shard text, so a broken or conflicting pair
// is reported even when --shard is given. Sources that are set must agree; none overrides another.
// The options are written only after the last check, so a refusal leaves them unchanged.
struct Shard {
    long long index = 0;
    long long count = 1;
    std::string source;
};

std::string Words(const Shard& shard) { return std::to_string(shard.index) + "/" + std::to_string(shard.count); }

// Digits only: a sign, a space or an empty text gives nothing, while leading zeros pass ("007" is
// 7).
std::optional<long long> Whole(const std::string& text) {
    // Nine digits at most, so the value is at most 999999999: strtoll cannot overflow, and the
    // later casts to int lose nothing.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::strtoll(text.c_str(), nullptr, 10);
}

// Whether index and count make a shard: a count of at least 1, an index below it.
std::optional<std::string> Refused(const Shard& shard) {
    // The count is tested first, so 0/0 is told it has no shards. A negative index needs no test,
    // since Whole accepts no sign.
    if (shard.count < 1) return shard.source + ": " + Words(shard) + " has no shards: N must be 1 or more";
    if (shard.index >= shard.count)
        return shard.source + ": " + Words(shard) + " is not a shard: K counts from 0 to N - 1";
    return std::nullopt;
}

// A runner's pair of variables; nothing when neither is set.
std::optional<Shard> FromVariables(const char* total, const char* index,
                                   const std::function<const char*(const char*)>& environment, std::string& why) {
    const char* totalText = environment(total);
    const char* indexText = environment(index);
    // Nothing returned with `why` still empty means the pair is unset. A variable set to an empty
    // text counts as set, and Whole then refuses it.
    if (totalText == nullptr && indexText == nullptr) return std::nullopt;
    Shard shard;
    shard.source = std::string(index) + " and " + total;
    if (totalText == nullptr || indexText == nullptr) {
        why = std::string(totalText == nullptr ? index : total) + " is set without " +
              (totalText == nullptr ? total : index) + ": a test runner sets both";
        return std::nullopt;
    }
    const std::optional<long long> count = Whole(totalText);
    const std::optional<long long> at = Whole(indexText);
    if (!count || !at) {
        why = std::string(!count ? total : index) + "=\"" + (!count ? totalText : indexText) + "\" is not a whole number";
        return std::nullopt;
    }
    shard.count = *count;
    shard.index = *at;
    // The shard is returned even when refused, so the caller must look at `why` before using it.
    if (const auto refused = Refused(shard)) why = *refused;
    return shard;
}

}  // namespace

std::optional<std::string> ResolveShard(const std::string& given,
                                        const std::function<const char*(const char*)>& environment,
                                        SimOptions& options) {
    std::string why;
    const std::optional<Shard> bazel = FromVariables("TEST_TOTAL_SHARDS", "TEST_SHARD_INDEX", environment, why);
    if (!why.empty()) return why;
    const std::optional<Shard> gtest = FromVariables("GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", environment, why);
    if (!why.empty()) return why;
    if (bazel && gtest && (bazel->index != gtest->index || bazel->count != gtest->count))
        return bazel->source + " say shard " + Words(*bazel) + ", " + gtest->source + " say " + Words(*gtest) +
               ": unset one pair";
    // When both pairs are set they are equal by now, so this only decides whose names later
    // messages carry.
    std::optional<Shard> chosen = bazel ? bazel : gtest;
    if (!given.empty()) {
        const size_t slash = given.find('/');
        // Splits at the first slash: "1/2/4" leaves "2/4" as the count, which Whole refuses.
        const std::optional<long long> index = slash == std::string::npos ? std::nullopt : Whole(given.substr(0, slash));
        const std::optional<long long> count = slash == std::string::npos ? std::nullopt : Whole(given.substr(slash + 1));
        if (!index || !count)
            return "--shard " + given + ": give K/N, whole numbers, K from 0 to N - 1 (for example 0/4)";
        Shard shard{*index, *count, "--shard"};
        if (const auto refused = Refused(shard)) return refused;
        if (chosen && (chosen->index != shard.index || chosen->count != shard.count))
            return "--shard " + Words(shard) + " disagrees with " + chosen->source + " (" + Words(*chosen) +
                   "): give one or the other";
        // Replaces an agreeing pair too, so the source becomes "--shard" and shardSource ends up
        // empty.
        chosen = shard;
    }
    if (!chosen) return std::nullopt;
    // A shard past the last run would play nothing, check nothing and still say all held: a test
    // matrix with more shards than runs is a mistake to be told of, not a pass.
    if (chosen->index >= options.runs) {
        const std::string shard = chosen->source == "--shard" ? "--shard " + Words(*chosen)
                                                              : chosen->source + " (shard " + Words(*chosen) + ")";
        // With --runs 3, shard 3/8 is refused, and the message proposes 4 runs or more, or 3
        // shards or fewer.
        return shard + " plays no run of --runs " + std::to_string(options.runs) + ": shard K of N plays the runs " +
               "numbered K, K + N, K + 2N and on below --runs; give --runs " + std::to_string(chosen->index + 1) +
               " or more, or " + std::to_string(options.runs) + " shards or fewer";
    }
    options.shardIndex = static_cast<int>(chosen->index);
    options.shardCount = static_cast<int>(chosen->count);
    options.shardSource = chosen->source == "--shard" ? std::string() : chosen->source;
    // Reached only with a shard chosen, whichever source named it; an empty value counts as unset.
    if (const char* status = environment("TEST_SHARD_STATUS_FILE"); status != nullptr && *status != '\0')
        options.shardStatusFile = std::filesystem::path(status);
    return std::nullopt;
}

}  // namespace sim
