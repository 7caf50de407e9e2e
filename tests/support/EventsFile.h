#pragma once
// A run's events file read back, and the checks every events file must pass whoever played the run
// (the program on its own or the live window): one header first, one summary last, every kickoff
// ended before the next begins, every shot followed by its outcome, and the summary's counts those
// of the events before it.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Every line of an events file, parsed.
inline std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) events.push_back(nlohmann::json::parse(line));
    return events;
}

// What is wrong with the events of one run, one sentence each; empty when they hold together.
inline std::vector<std::string> EventsFileProblems(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> problems;
    if (events.empty()) return {"the events file is empty"};
    if (events.front().value("event", "") != "header") problems.push_back("the first event is no header");
    if (events.back().value("event", "") != "summary") problems.push_back("the last event is no summary");

    int kickoffsStarted = 0;
    int kickoffsEnded = 0;
    bool inKickoff = false;
    int shots = 0;
    int violations = 0;
    std::map<std::string, int> outcomes;
    const nlohmann::json* openShot = nullptr;
    for (size_t i = 1; i + 1 < events.size(); ++i) {
        const nlohmann::json& event = events[i];
        const std::string kind = event.value("event", "");
        const std::string where = "line " + std::to_string(i + 1) + " (" + kind + ")";
        if (kind == "header" || kind == "summary") problems.push_back(where + " comes again");
        if (kind == "kickoff") {
            if (inKickoff) problems.push_back(where + " begins before kickoff " + std::to_string(kickoffsStarted) + " ended");
            if (event.value("kickoff", kickoffsStarted + 1) != kickoffsStarted + 1)
                problems.push_back(where + " is numbered out of turn");
            ++kickoffsStarted;
            inKickoff = true;
        } else if (kind == "kickoff_end") {
            if (!inKickoff) problems.push_back(where + " ends no kickoff");
            ++kickoffsEnded;
            inKickoff = false;
        } else if (kind == "shot") {
            if (openShot != nullptr) problems.push_back(where + " comes before the last shot's outcome");
            openShot = &event;
            ++shots;
        } else if (kind == "outcome") {
            const std::string outcome = event.value("outcome", "");
            ++outcomes[outcome];
            // A goal by the free ball is recorded against the shot before it, which has its outcome already.
            if (outcome == "free_ball_goal") continue;
            if (openShot == nullptr) problems.push_back(where + " follows no shot");
            else if (event.value("shot", -1) != openShot->value("shot", -2) ||
                     event.value("kickoff", -1) != openShot->value("kickoff", -2))
                problems.push_back(where + " is not the outcome of the shot before it");
            openShot = nullptr;
        } else if (kind == "violation") {
            ++violations;
        }
    }
    if (openShot != nullptr) problems.push_back("the last shot has no outcome");

    const nlohmann::json& summary = events.back();
    if (summary.value("event", "") != "summary") return problems;
    const auto compare = [&](const std::string& what, int counted, const nlohmann::json& said) {
        if (!said.is_number_integer() || said.get<int>() != counted)
            problems.push_back("the summary gives " + said.dump() + " " + what + ", the events " +
                               std::to_string(counted));
    };
    compare("kickoffs", kickoffsEnded, summary.value("kickoffs", nlohmann::json()));
    compare("shots", shots, summary.value("shots", nlohmann::json()));
    compare("violations", violations, summary.value("violations", nlohmann::json()));
    const nlohmann::json said = summary.value("outcomes", nlohmann::json::object());
    for (const auto& [outcome, count] : said.items()) compare(outcome + " outcomes", outcomes[outcome], count);
    for (const auto& [outcome, count] : outcomes)
        if (!said.contains(outcome)) problems.push_back("the summary has no count of " + outcome + " outcomes");
    return problems;
}
