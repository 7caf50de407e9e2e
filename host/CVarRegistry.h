#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ObjectTable.h"
#include "quorvel/CVarWrapper.h"

namespace host {

struct CVarBound {
    bool enabled = false;
    float value = 0.0f;
};

// One settings variable. Its value is kept as text, as a number and as a colour, all updated
// together, so every view of it reads what was last set.
class CVar {
public:
    CVar(std::string name, std::string defaultValue, std::string description, bool searchable,
         CVarBound min, CVarBound max, bool save, std::uint64_t owner);

    const std::string& name() const { return name_; }
    const std::string& defaultValue() const { return defaultValue_; }
    const std::string& description() const { return description_; }
    bool searchable() const { return searchable_; }
    bool saved() const { return save_; }
    CVarBound min() const { return min_; }
    CVarBound max() const { return max_; }
    std::uint64_t owner() const { return owner_; }
    std::uintptr_t handle() const { return entry_.handle(); }

    const std::string& text() const { return text_; }
    float number() const { return number_; }
    int intValue() const;
    LinearColor color() const { return color_; }

    void SetText(const std::string& text);
    void SetColor(LinearColor color);

    void AddListener(std::uint64_t owner, CVarWrapper::ChangeListener listener);
    void AddBinding(std::uint64_t owner, std::shared_ptr<int> target);
    // Drops what `owner` registered on this variable.
    void DropOwner(std::uint64_t owner);
    // Re-registration by a plugin: new default, description and bounds; the value stays.
    void Redefine(std::string defaultValue, std::string description, bool searchable, CVarBound min,
                  CVarBound max, bool save, std::uint64_t owner);

private:
    struct Listener {
        std::uint64_t owner;
        CVarWrapper::ChangeListener callback;
        bool alive = true;
    };
    struct Binding {
        std::uint64_t owner;
        std::shared_ptr<int> target;
    };

    void ApplyNumber(float number, const std::string& text);
    void AfterChange(const std::string& oldText);

    std::string name_;
    std::string defaultValue_;
    std::string description_;
    bool searchable_;
    CVarBound min_;
    CVarBound max_;
    bool save_;
    std::uint64_t owner_;

    std::string text_;
    float number_ = 0.0f;
    LinearColor color_{};

    std::vector<std::shared_ptr<Listener>> listeners_;
    std::vector<Binding> bindings_;
    TableEntry entry_;
};

// All settings variables of one game.
class CVarRegistry {
public:
    CVar& Register(const std::string& name, const std::string& defaultValue,
                   const std::string& description, bool searchable, CVarBound min, CVarBound max,
                   bool save, std::uint64_t owner);
    CVar* Find(const std::string& name);
    // Deletes a variable, as when whoever registered it takes it away: its handles turn null and its
    // listeners are dropped. Not while one of its listeners runs. False when there is none.
    bool Remove(const std::string& name);
    void DropOwner(std::uint64_t owner);
    // In registration order.
    std::vector<CVar*> All();

private:
    std::deque<std::unique_ptr<CVar>> vars_;
    std::map<std::string, CVar*> byName_;
};

// "#RRGGBBAA" (or "#RRGGBB", alpha 255) to a 0-255 colour.
std::optional<LinearColor> ParseColorText(const std::string& text);
// A 0-255 colour as "#RRGGBBAA", each component rounded and clamped to a byte.
std::string FormatColorText(LinearColor color);

}  // namespace host
