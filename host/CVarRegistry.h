#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CallbackList.h"
#include "ObjectTable.h"
#include "quorvel/CVarWrapper.h"

namespace host {

class Console;

struct CVarBound {
    bool enabled = false;
    float value = 0.0f;
};

// What a variable needs of its game: where its listeners' calls go through, and where it writes
// why it refused a value.
struct CVarServices {
    PluginBoundary& boundary;
    Console& console;
};

// One settings variable. Its value is kept as text, as a number, as an integer and as a colour,
// all updated together, so every view of it reads what was last set. A value is taken whole or
// refused whole (with a console line, nothing changed, no listener called):
//   - a variable whose default is a colour ("#RRGGBB" or "#RRGGBBAA") takes only colour texts.
// Every integer of the 32-bit range reads back exactly through the integer view; an integer
// numeral outside it keeps its text and reads as the nearer end of the range.
// Anything else is read as the host reads settings: "true"/"false", else the leading number
// (blanks skipped), else 0; a number that is not an integer reads as an integer truncated toward
// zero and held to the 32-bit range.
class CVar {
public:
    CVar(CVarServices services, std::string name, std::string defaultValue,
         std::string description, bool searchable, CVarBound min, CVarBound max, bool save,
         std::uint64_t owner);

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
    float number() const { return static_cast<float>(number_); }
    int intValue() const { return integer_; }
    LinearColor color() const { return color_; }
    bool holdsColor() const { return holdsColor_; }

    // False, with a console line, when the value is refused.
    bool SetText(const std::string& text);
    void SetColor(LinearColor color);

    void AddListener(std::uint64_t owner, CVarWrapper::ChangeListener listener);
    // Listeners a change of the value would call now.
    size_t ListenerCount() const { return listeners_.size(); }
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
    };
    struct Binding {
        std::uint64_t owner;
        std::shared_ptr<int> target;
    };

    struct NumberReading {
        double number = 0.0;
        std::optional<long long> integer;  // set when the leading number is an integer numeral
        bool integerOutOfRange = false;
    };
    static NumberReading ReadNumber(const std::string& text);
    void ApplyNumber(const NumberReading& reading, const std::string& text);
    void Refuse(const std::string& text, const char* reason);
    void AfterChange(const std::string& oldText);

    CVarServices services_;
    std::string name_;
    std::string defaultValue_;
    std::string description_;
    bool searchable_;
    CVarBound min_;
    CVarBound max_;
    bool save_;
    std::uint64_t owner_;

    bool holdsColor_ = false;
    std::string text_;
    double number_ = 0.0;
    std::int32_t integer_ = 0;
    LinearColor color_{};

    CallbackList<Listener> listeners_;
    std::vector<Binding> bindings_;
    TableEntry entry_;
};

// One registerCvar call as the host was asked it, whoever asked and whatever it redefined.
struct CVarRegistration {
    std::string name;
    std::string defaultValue;
    std::string description;
    bool searchable = false;
    CVarBound min;
    CVarBound max;
    bool save = false;
    std::uint64_t owner = 0;
};

// All settings variables of one game.
class CVarRegistry {
public:
    explicit CVarRegistry(CVarServices services) : services_(services) {}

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
    // Every registration asked for, in order, re-registrations included.
    const std::vector<CVarRegistration>& Registrations() const { return registrations_; }

private:
    CVarServices services_;
    std::vector<CVarRegistration> registrations_;
    std::deque<std::unique_ptr<CVar>> vars_;
    std::map<std::string, CVar*> byName_;
};

// "#RRGGBBAA" (or "#RRGGBB", alpha 255) to a 0-255 colour.
std::optional<LinearColor> ParseColorText(const std::string& text);
// A 0-255 colour as "#RRGGBBAA", each component rounded and clamped to a byte.
std::string FormatColorText(LinearColor color);

}  // namespace host
