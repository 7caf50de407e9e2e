#pragma once
// The verdict on a run, worked out in this one place from its totals: the terminal report, the
// exit status, --check and replay all read it.
#include "common/ExitStatus.h"
#include "run/RunRecords.h"

namespace sim {

enum class Verdict {
    Held,         // played to its end, every check held
    HeldSoFar,    // stopped before its end, nothing broke in what was played
    Broken,       // a check broke (before or after a stop)
};

inline Verdict VerdictOf(const Totals& totals) {
    if (totals.violations > 0) return Verdict::Broken;
    return totals.interrupted ? Verdict::HeldSoFar : Verdict::Held;
}

// The exit status of a run that ended with `verdict`: a run stopped by a signal or a failed write
// exits by that cause instead, which the program decides before asking.
inline int ExitStatusOf(Verdict verdict) { return verdict == Verdict::Broken ? kExitBroken : kExitHeld; }

}  // namespace sim
