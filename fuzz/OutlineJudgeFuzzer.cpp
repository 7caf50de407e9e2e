// The simulator's outline judge fuzzed on its own: each input is a camera pose, goals and overlay
// settings (OutlinePoseDraw.h), which the plugin's own overlay pass draws in-process; the judge must
// hold on that frame and break on every perturbation of the bench's table the pose shows
// (OutlineJudgeBench.h). A failure prints its one-line reproducer and aborts, so libFuzzer keeps
// the input as a crash artifact; outline_judge_soak --replay FILE judges it again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "OutlineJudgeBench.h"
#include "OutlinePoseDraw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Destroyed at exit, which takes its host folder away.
    static judge_fuzz::OutlineJudgeBench bench;
    const judge_fuzz::JudgePose pose = judge_fuzz::DrawPose(data, size);
    const judge_fuzz::PoseResult result = bench.Judge(pose, judge_fuzz::HexText(data, size));
    if (result.Held()) return 0;
    for (const std::string& failure : result.failures) std::fprintf(stderr, "\n%s\n", failure.c_str());
    std::abort();
}
