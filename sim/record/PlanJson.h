#pragma once
// A run's plan (RunPlan.h) as JSON: the "plan" of an events file's header, and the plan file a
// search hands each run it starts (--plan FILE). Read back, it is the same plan.
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "run/RunPlan.h"

namespace sim {

// A plan that does not read: the message says which field and why.
struct PlanRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

nlohmann::json PlanToJson(const RunPlan& plan);
// Throws PlanRefused.
RunPlan PlanFromJson(const nlohmann::json& json);

// The plan file: the plan as one JSON object. Writing goes beside the file and renames it into
// place; both throw std::runtime_error naming the file and the system's reason (PlanRefused for a
// plan that does not read).
void WritePlanFile(const RunPlan& plan, const std::filesystem::path& file);
RunPlan ReadPlanFile(const std::filesystem::path& file);

}  // namespace sim
