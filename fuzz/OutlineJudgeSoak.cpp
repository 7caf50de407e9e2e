// outline_judge_soak: the outline judge's bench (OutlineJudgeBench.h) over many poses drawn from a
// seed, or over inputs kept by the fuzzer. Each pose's bytes come from the seed and the pose's
// number alone, so pose N of a seed is judged again with --first N --poses 1. Prints every failure
// as a one-line reproducer as it is found, then the poses tried, poses per second, and how many of
// each perturbation were applied and caught.
//
//   outline_judge_soak [--seed S] [--poses N] [--first N] [--artifacts DIR]
//   outline_judge_soak --replay FILE...     judges inputs kept by the fuzzer (crash-*, corpus files)
//   outline_judge_soak --hex HEX            judges the input a reproducer line gives after "input"
//   outline_judge_soak --pose TEXT          judges the pose a reproducer line gives after "pose", as
//                                           written there (its bytes need not decode to it any more)
//   --explain (with --replay or --hex)      also prints every expected and drawn line of each input
//
// Exit 0 when every pose held, 1 when a check broke, 2 on bad usage or a file that cannot be read
// or written, 128 + N when stopped by signal N.
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "OutlineJudgeBench.h"
#include "OutlinePoseDraw.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_SANITIZER 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_SANITIZER 1
#endif
#ifdef SOAK_UNDER_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

constexpr std::size_t kPoseBytes = 128;

volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The bytes of pose `index` of `seed`.
std::vector<std::uint8_t> PoseBytes(std::uint64_t seed, std::uint64_t index) {
    std::uint64_t state = seed * 0xD1B54A32D192ED03ull ^ index;
    std::vector<std::uint8_t> bytes(kPoseBytes);
    for (std::size_t i = 0; i < kPoseBytes; i += 8) {
        const std::uint64_t word = SplitMix(state);
        for (std::size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    return bytes;
}

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001B3ull;
    return hash;
}

struct Tally {
    long long poses = 0;
    long long lines = 0;
    long long falseAlarms = 0;
    long long unlikeReference = 0;
    long long missed = 0;
    std::vector<std::string> names = judge_fuzz::PerturbationNames();
    std::vector<long long> applied = std::vector<long long>(names.size(), 0);
    std::vector<long long> caught = std::vector<long long>(names.size(), 0);

    void Add(const judge_fuzz::PoseResult& result) {
        ++poses;
        lines += result.linesDrawn;
        if (!result.drawnAsReference) ++unlikeReference;
        if (!result.falseAlarm.empty()) ++falseAlarms;
        for (std::size_t i = 0; i < result.cases.size() && i < names.size(); ++i) {
            applied[i] += result.cases[i].applied;
            caught[i] += result.cases[i].caught;
            missed += result.cases[i].applied && !result.cases[i].caught;
        }
    }
    bool Held() const { return falseAlarms == 0 && unlikeReference == 0 && missed == 0; }
};

int Usage(const char* problem) {
    std::fprintf(stderr,
                 "outline_judge_soak: %s\n"
                 "usage: outline_judge_soak [--seed S] [--poses N] [--first N] [--artifacts DIR]\n"
                 "       outline_judge_soak --replay FILE...\n"
                 "       outline_judge_soak --hex HEX\n"
                 "       outline_judge_soak --pose TEXT\n",
                 problem);
    return 2;
}

bool ReadNumber(const char* text, std::uint64_t& value) {
    if (text == nullptr || *text == '\0' || *text == '-') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0';
}

// Keeps a failing input in `folder` under a name from its kind and bytes; a file already there
// with that name holds the same bytes and is left as it is.
bool KeepInput(const std::string& folder, const char* kind, const std::vector<std::uint8_t>& bytes) {
    char name[64];
    std::snprintf(name, sizeof name, "/%s-%016llx", kind, static_cast<unsigned long long>(Fnv1a(bytes)));
    const std::string path = folder + name;
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
        if (errno == EEXIST) return true;
        std::fprintf(stderr, "outline_judge_soak: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "outline_judge_soak: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("kept as %s\n", path.c_str());
    return true;
}

// The pose being judged, for the line a sanitizer's stop prints: a fault in the judge's own code
// (an overflow, a bad read) ends the process, and this says which pose it was.
std::string judging;
std::string keepFolder;
std::vector<std::uint8_t> judgedBytes;
bool KeepInput(const std::string& folder, const char* kind, const std::vector<std::uint8_t>& bytes);

extern "C" void OnSanitizerStop() {
    std::printf("%s\n", judging.c_str());
    if (!keepFolder.empty()) KeepInput(keepFolder, "crash", judgedBytes);
    std::fflush(stdout);
}

const char* FailureKind(const judge_fuzz::PoseResult& result) {
    if (!result.drawnAsReference) return "unlike-reference";
    if (!result.falseAlarm.empty()) return "false-alarm";
    return "missed";
}

void PrintTally(const Tally& tally, double seconds) {
    std::printf("poses tried: %lld in %.1f s (%.0f poses/s), %lld lines drawn\n", tally.poses, seconds,
                seconds > 0 ? tally.poses / seconds : 0.0, tally.lines);
    std::printf("false alarms: %lld; frames drawn unlike the reference pass: %lld\n", tally.falseAlarms,
                tally.unlikeReference);
    std::printf("perturbations caught of applied (missed %lld):\n", tally.missed);
    for (std::size_t i = 0; i < tally.names.size(); ++i)
        std::printf("  %-22s %lld of %lld\n", tally.names[i].c_str(), tally.caught[i], tally.applied[i]);
    std::printf("%s\n", tally.Held() ? "All held." : "A check broke.");
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1, poses = 10000, first = 0;
    std::string artifacts, hex, poseText;
    std::vector<std::string> replays;
    bool replay = false, explain = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == "--help" || option == "-h") {
            Usage("judges the simulator's outline judge against the plugin's own drawing");
            return 0;
        }
        if (option == "--explain") {
            explain = true;
        } else if (replay) {
            replays.push_back(option);
        } else if (option == "--replay") {
            replay = true;
        } else if (option == "--seed" || option == "--poses" || option == "--first") {
            std::uint64_t number = 0;
            if (!ReadNumber(value, number)) return Usage((option + " takes a whole number of 0 or more").c_str());
            (option == "--seed" ? seed : option == "--poses" ? poses : first) = number;
            ++i;
        } else if (option == "--artifacts" || option == "--hex" || option == "--pose") {
            if (value == nullptr) return Usage((option + " takes a value").c_str());
            (option == "--artifacts" ? artifacts : option == "--hex" ? hex : poseText) = value;
            ++i;
        } else {
            return Usage(("unknown option " + option).c_str());
        }
    }
    if (replay && replays.empty()) return Usage("--replay takes one or more files");
    if (!poseText.empty() && (replay || !hex.empty())) return Usage("--pose judges one pose, without --replay or --hex");

    // The inputs: kept files, one hex input, or poses drawn from the seed.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> inputs;
    for (const std::string& path : replays) {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "outline_judge_soak: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
            return 2;
        }
        inputs.emplace_back(path, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {}));
    }
    if (!hex.empty()) {
        std::vector<std::uint8_t> bytes;
        if (!judge_fuzz::FromHex(hex, bytes)) return Usage("--hex takes whole bytes of hexadecimal digits");
        inputs.emplace_back("input", bytes);
    }
    std::optional<judge_fuzz::JudgePose> givenPose;
    if (!poseText.empty()) {
        // As a reproducer line gives it: from "kind=" up to " | input".
        const std::size_t from = poseText.find("kind=");
        const std::size_t to = poseText.find(" | ", from == std::string::npos ? 0 : from);
        judge_fuzz::JudgePose pose;
        if (from == std::string::npos ||
            !judge_fuzz::PoseFromText(poseText.substr(from, to == std::string::npos ? std::string::npos : to - from), pose))
            return Usage("--pose takes the pose of a reproducer line: kind=... blue=...(X,Z) orange=...(X,Z)");
        givenPose = pose;
        inputs.emplace_back("pose", std::vector<std::uint8_t>());
    }
    const bool drawn = inputs.empty();

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    judge_fuzz::OutlineJudgeBench bench;
    keepFolder = artifacts;
#ifdef SOAK_UNDER_SANITIZER
    __sanitizer_set_death_callback(OnSanitizerStop);
#endif
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    auto lastProgress = start;
    const std::uint64_t count = drawn ? poses : inputs.size();
    if (drawn)
        std::printf("outline judge soak: seed %llu, poses %llu to %llu\n", static_cast<unsigned long long>(seed),
                    static_cast<unsigned long long>(first), static_cast<unsigned long long>(first + poses - 1));
    for (std::uint64_t n = 0; n < count && stopSignal == 0; ++n) {
        const std::vector<std::uint8_t> bytes = drawn ? PoseBytes(seed, first + n) : inputs[n].second;
        const judge_fuzz::JudgePose pose = givenPose ? *givenPose : judge_fuzz::DrawPose(bytes.data(), bytes.size());
        const std::string label = drawn ? "pose " + std::to_string(first + n) + " of seed " + std::to_string(seed)
                                        : inputs[n].first;
        judging = label + ": outline-judge: CRASHED: a sanitizer stopped the judge | pose " + judge_fuzz::PoseText(pose) +
                  " | input " + judge_fuzz::HexText(bytes.data(), bytes.size());
        judgedBytes = bytes;
        if (explain) std::printf("%s", bench.Explain(pose).c_str());
        const judge_fuzz::PoseResult result = bench.Judge(pose, judge_fuzz::HexText(bytes.data(), bytes.size()));
        tally.Add(result);
        if (!drawn && result.Held()) std::printf("%s: held\n", label.c_str());
        for (const std::string& failure : result.failures) std::printf("%s: %s\n", label.c_str(), failure.c_str());
        if (!result.Held() && !artifacts.empty() && !KeepInput(artifacts, FailureKind(result), bytes)) return 2;
        std::fflush(stdout);
        const auto now = std::chrono::steady_clock::now();
        if (drawn && now - lastProgress >= std::chrono::seconds(10)) {
            lastProgress = now;
            std::fprintf(stderr, "... %lld poses, %lld false alarms, %lld missed\n", tally.poses, tally.falseAlarms,
                         tally.missed);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PrintTally(tally, seconds);
    if (stopSignal != 0) {
        std::printf("Stopped by signal %d.\n", static_cast<int>(stopSignal));
        return 128 + static_cast<int>(stopSignal);
    }
    return tally.Held() ? 0 : 1;
}
