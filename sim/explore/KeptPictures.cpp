// Draws a kept finding's pictures beside its events file, by replaying it in a child.
#include "explore/KeptPictures.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "explore/ChildPool.h"
#include "explore/RunSupervision.h"
#include "record/RecordedRun.h"
#include "run/RunTimeLimit.h"

namespace sim {

namespace {

// The replay draws besides playing: it gets at least this long, whatever limit the run was played under.
constexpr double kLeastReplaySeconds = 60.0;

bool HoldsPicture(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string extension = it->path().extension().string();
        if (extension == ".png" || extension == ".gif") return true;
    }
    return false;
}

// The first line of the replay's log that says why it failed ("flitpost-sim: ..."), without its prefix.
std::string FailureIn(const std::filesystem::path& log) {
    static const std::string prefix = "flitpost-sim: ";
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return std::string();
}

}  // namespace

struct KeptPictures::Players {
    ChildPool pool;
    Players(const KeptPicturesSettings& settings, const std::function<int()>& stopSignal)
        : pool(settings.program, settings.play, stopSignal, PassedDown{settings.plugin, settings.relay}, 1) {}
};

std::filesystem::path KeptPicturesFolder(const std::filesystem::path& kept) {
    return kept.parent_path() / (kept.stem().string() + ".pictures");
}

KeptPictures::KeptPictures(KeptPicturesSettings settings, std::function<int()> stopSignal)
    : settings_(std::move(settings)), stopSignal_(std::move(stopSignal)) {}

KeptPictures::~KeptPictures() = default;

std::optional<std::filesystem::path> KeptPictures::Draw(const std::filesystem::path& kept) {
    if (drawn_ >= kMostKeptPictured || stopSignal_() != 0) return std::nullopt;
    const int number = ++drawn_;
    const std::filesystem::path folder = KeptPicturesFolder(kept);
    const auto note = [&](const std::string& why) {
        std::fprintf(stderr, "flitpost-sim: no pictures of %s: %s\n", kept.string().c_str(), why.c_str());
        return std::nullopt;
    };
    std::error_code error;
    const bool existed = std::filesystem::exists(folder, error);
    const std::filesystem::path log = settings_.workDir / ("pictures-" + std::to_string(number) + ".log");
    std::optional<ChildEnd> end;
    try {
        const double limit = std::max(kLeastReplaySeconds, DefaultRunTimeout(ReadRecordedHeader(kept).plan));
        ChildPlay child;
        child.replay = std::filesystem::absolute(kept);
        child.more = {"--pictures", folder.string(), "--picture-kickoffs", "0"};
        child.limit = limit;
        child.log = log;
        if (!players_) players_ = std::make_unique<Players>(settings_, stopSignal_);
        end = players_->pool.WaitFor(players_->pool.Start(child)).end;
    } catch (const std::exception& failed) {
        return note(failed.what());
    }
    if (HoldsPicture(folder)) return folder;
    // A folder the replay made and left empty goes; one that was there stays as it was.
    if (!existed) std::filesystem::remove(folder, error);
    if (stopSignal_() != 0) return std::nullopt;
    const std::string why = FailureIn(log);
    if (!why.empty()) return note(why);
    if (end->exitCode != 0 && end->exitCode != 1) return note("its replay " + DescribeEnd(*end));
    return note("its replay drew none (its findings are of kinds no camera sees)");
}

}  // namespace sim
