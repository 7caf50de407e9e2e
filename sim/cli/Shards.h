#pragma once
// Which shard of a random search this one plays: --shard K/N, else the sharding variables of the
// test runner that started it, Bazel's (TEST_TOTAL_SHARDS, TEST_SHARD_INDEX, and
// TEST_SHARD_STATUS_FILE to say the search shards) or GoogleTest's (GTEST_TOTAL_SHARDS,
// GTEST_SHARD_INDEX). K counts from 0, as both runners count. Read once the options are parsed,
// before the first run.
#include <functional>
#include <optional>
#include <string>

#include "options/SimOptions.h"

namespace sim {

// Sets options.shardIndex, shardCount, shardSource and shardStatusFile from `given` (--shard's
// text, empty when not given) and the variables `environment` gives (nullptr when unset).
// Returns why they cannot be used: a K/N that is not one, or that disagrees with the variables,
// a variable that is not a whole number, set without its pair, or that disagrees with the other
// runner's; a shard that holds none of options.runs (K at or past it).
std::optional<std::string> ResolveShard(const std::string& given,
                                        const std::function<const char*(const char*)>& environment,
                                        SimOptions& options);

}  // namespace sim
