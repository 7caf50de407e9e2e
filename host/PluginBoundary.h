#pragma once
// Where the host calls into plugin code. While any plugin code runs, the boundary is marked, so
// that a plugin whose unload is asked for meanwhile keeps its code mapped until the outermost call
// returns. What a plugin callback throws stops here: one console line names the plugin and the
// event, and the host carries on.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace host {

// The occasion of a call into plugin code, for the line written when it throws: a kind
// ("hook", "listener of", "timer", ...) and, where there is one, what it concerns (an event or a
// variable's name). Both are borrowed: nothing is built unless the call throws.
struct CallbackEvent {
    const char* kind;
    const std::string* subject = nullptr;

    std::string Describe() const { return subject ? std::string(kind) + " \"" + *subject + "\"" : kind; }
};

class PluginBoundary {
public:
    // Writes the line for a callback of `owner` that threw during `event`; `what` is the
    // exception's text.
    using Reporter = std::function<void(std::uint64_t owner, const std::string& event, const std::string& what)>;

    bool PluginCodeRunning() const { return depth_ > 0; }

    // Runs `work` as soon as no plugin code runs any more (at once if none runs now). Work asked
    // for while earlier work runs waits for it.
    void SetIdleWork(std::function<void()> work) { idleWork_ = std::move(work); }
    void RequestIdleWork() {
        idleWorkRequested_ = true;
        if (depth_ == 0) RunIdleWork();
    }
    void SetReporter(Reporter reporter) { reporter_ = std::move(reporter); }

    // Calls plugin code of `owner`: marked as running, and whatever it throws is caught and
    // reported. The caller holds a CallbackScope or is inside one.
    template <typename PluginCode>
    void Call(std::uint64_t owner, const CallbackEvent& event, PluginCode&& call) noexcept {
        try {
            call();
        } catch (const std::exception& error) {
            Report(owner, event, error.what());
        } catch (...) {
            Report(owner, event, "an exception that is not a std::exception");
        }
    }

private:
    friend class CallbackScope;

    void Leave() {
        if (--depth_ == 0 && idleWorkRequested_) RunIdleWork();
    }
    void RunIdleWork() {
        if (runningIdleWork_ || !idleWork_) return;
        runningIdleWork_ = true;
        while (idleWorkRequested_ && depth_ == 0) {
            idleWorkRequested_ = false;
            idleWork_();
        }
        runningIdleWork_ = false;
    }
    void Report(std::uint64_t owner, const CallbackEvent& event, const char* what) noexcept {
        if (!reporter_) return;
        try {
            reporter_(owner, event.Describe(), what);
        } catch (...) {
            // Out of memory while writing the line: the callback's failure goes unreported.
        }
    }

    int depth_ = 0;
    bool idleWorkRequested_ = false;
    bool runningIdleWork_ = false;
    std::function<void()> idleWork_;
    Reporter reporter_;
};

// Marks plugin code as running for as long as it lives, even when the code it covers throws. When
// the outermost scope ends, the work that waited for it (unloads) runs.
class CallbackScope {
public:
    explicit CallbackScope(PluginBoundary& boundary) : boundary_(boundary) { ++boundary_.depth_; }
    ~CallbackScope() { boundary_.Leave(); }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    PluginBoundary& boundary_;
};

}  // namespace host
