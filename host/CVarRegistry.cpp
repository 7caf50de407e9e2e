#include "CVarRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace host {

namespace {

// The leading number of a text, as the host reads settings: blanks skipped, a float, else 0.
float ParseNumber(const std::string& text) {
    if (text == "true") return 1.0f;
    if (text == "false") return 0.0f;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || std::isnan(value)) return 0.0f;
    return value;
}

std::string FormatNumber(float value) {
    if (std::nearbyint(value) == value && std::fabs(value) < 2147483648.0f) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<LinearColor> ParseColorText(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    float parts[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return std::nullopt;
        parts[i] = static_cast<float>(high * 16 + low);
    }
    return LinearColor{parts[0], parts[1], parts[2], parts[3]};
}

std::string FormatColorText(LinearColor color) {
    auto byte = [](float component) {
        if (!(component > 0.0f)) return 0;
        return static_cast<int>(std::lround(std::min(component, 255.0f)));
    };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(color.R), byte(color.G),
                  byte(color.B), byte(color.A));
    return buffer;
}

CVar::CVar(std::string name, std::string defaultValue, std::string description, bool searchable,
           CVarBound min, CVarBound max, bool save, std::uint64_t owner)
    : name_(std::move(name)),
      defaultValue_(std::move(defaultValue)),
      description_(std::move(description)),
      searchable_(searchable),
      min_(min),
      max_(max),
      save_(save),
      owner_(owner),
      entry_(ObjectKind::CVar, this) {
    // The default goes in as the first value without telling anybody: nobody listens yet.
    const auto color = ParseColorText(defaultValue_);
    color_ = color.value_or(LinearColor{});
    ApplyNumber(ParseNumber(defaultValue_), defaultValue_);
}

int CVar::intValue() const {
    if (!(number_ > -2147483648.0f)) return std::numeric_limits<int>::min();
    if (!(number_ < 2147483648.0f)) return std::numeric_limits<int>::max();
    return static_cast<int>(number_);
}

void CVar::ApplyNumber(float number, const std::string& text) {
    float clamped = number;
    if (min_.enabled && clamped < min_.value) clamped = min_.value;
    if (max_.enabled && clamped > max_.value) clamped = max_.value;
    number_ = clamped;
    text_ = clamped == number ? text : FormatNumber(clamped);
}

void CVar::SetText(const std::string& text) {
    const std::string oldText = text_;
    if (const auto color = ParseColorText(text)) color_ = *color;
    ApplyNumber(ParseNumber(text), text);
    AfterChange(oldText);
}

void CVar::SetColor(LinearColor color) {
    const std::string oldText = text_;
    color_ = color;
    const std::string text = FormatColorText(color);
    ApplyNumber(ParseNumber(text), text);
    AfterChange(oldText);
}

void CVar::AfterChange(const std::string& oldText) {
    for (Binding& binding : bindings_) *binding.target = intValue();
    // Listeners added while these run are called from the next change on; removed ones are skipped.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
        const std::shared_ptr<Listener> listener = listeners_[i];
        if (listener->alive) listener->callback(oldText, CVarWrapper(handle(), listener->owner));
    }
}

void CVar::AddListener(std::uint64_t owner, CVarWrapper::ChangeListener listener) {
    listeners_.push_back(std::make_shared<Listener>(Listener{owner, std::move(listener)}));
}

void CVar::AddBinding(std::uint64_t owner, std::shared_ptr<int> target) {
    if (!target) return;
    *target = intValue();
    bindings_.push_back({owner, std::move(target)});
}

void CVar::DropOwner(std::uint64_t owner) {
    for (auto& listener : listeners_) {
        if (listener->owner == owner) {
            listener->alive = false;
            // The callable's code may live in a library that is about to be closed: destroy it now.
            listener->callback = nullptr;
        }
    }
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const auto& listener) { return !listener->alive; }),
                     listeners_.end());
    bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(),
                                   [owner](const Binding& b) { return b.owner == owner; }),
                    bindings_.end());
}

void CVar::Redefine(std::string defaultValue, std::string description, bool searchable,
                    CVarBound min, CVarBound max, bool save, std::uint64_t owner) {
    defaultValue_ = std::move(defaultValue);
    description_ = std::move(description);
    searchable_ = searchable;
    min_ = min;
    max_ = max;
    save_ = save;
    owner_ = owner;
}

CVar& CVarRegistry::Register(const std::string& name, const std::string& defaultValue,
                             const std::string& description, bool searchable, CVarBound min,
                             CVarBound max, bool save, std::uint64_t owner) {
    if (CVar* existing = Find(name)) {
        existing->Redefine(defaultValue, description, searchable, min, max, save, owner);
        return *existing;
    }
    vars_.push_back(std::make_unique<CVar>(name, defaultValue, description, searchable, min, max,
                                           save, owner));
    byName_[name] = vars_.back().get();
    return *vars_.back();
}

CVar* CVarRegistry::Find(const std::string& name) {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

bool CVarRegistry::Remove(const std::string& name) {
    const auto found = byName_.find(name);
    if (found == byName_.end()) return false;
    const CVar* var = found->second;
    byName_.erase(found);
    vars_.erase(std::find_if(vars_.begin(), vars_.end(),
                             [var](const std::unique_ptr<CVar>& v) { return v.get() == var; }));
    return true;
}

void CVarRegistry::DropOwner(std::uint64_t owner) {
    for (auto& var : vars_) var->DropOwner(owner);
}

std::vector<CVar*> CVarRegistry::All() {
    std::vector<CVar*> all;
    for (auto& var : vars_) all.push_back(var.get());
    return all;
}

}  // namespace host
