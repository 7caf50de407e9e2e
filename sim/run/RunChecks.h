#pragma once
// The checks a run plays, one row each, in the order the findings of one moment are reported. A
// check that judges forged senders is played only by a run that forges them, and is told of a
// kickoff's start only once that kickoff's forgeries were delivered.
#include <array>
#include <memory>

#include "checks/Check.h"

namespace sim {

class SenderForgery;

struct RunCheck {
    const char* name;
    bool needsForgeries;
    // `forgery` is set whenever the run forges senders.
    std::unique_ptr<Check> (*make)(SenderForgery* forgery);
};

extern const std::array<RunCheck, 8> kRunChecks;

}  // namespace sim
