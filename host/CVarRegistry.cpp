/*
 * Keeps named variables whose value is held at once as text, as a number, as a 32-bit integer and,
 * where the text is a colour, as a colour. A change by text or by colour is parsed, clamped to the
 * enabled bounds and stored, then copied into the bound integers and announced to the listeners.
 * The registry owns the variables, finds them by name and redefines one in place when its name is
 * registered again. Listeners and bindings carry an owner number, so that one owner's hooks can be
 * dropped while the variable and its value stay.
 */
#include "CVarRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "Console.h"

namespace host {

namespace {

// Held as long long so that what strtoll returns is compared before it is narrowed to 32 bits.
constexpr long long kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr long long kIntMax = std::numeric_limits<std::int32_t>::max();

// Whole numbers below 2^31 in magnitude print without exponent or decimal point; the rest get the
// six significant digits of %g, so 2.5 gives "2.5" and 3000000000 gives "3e+09".
std::string FormatNumber(double value) {
    if (std::nearbyint(value) == value && std::fabs(value) < 2147483648.0) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// A number's integer view: truncated toward zero, held to the 32-bit range (NaN reads as 0).
std::int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    // Both range tests come before the cast, because converting a double that does not fit the
    // integer type is undefined.
    if (value <= static_cast<double>(kIntMin)) return std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(kIntMax)) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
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
    // Alpha starts at 255 and is overwritten only by the nine-character form: "#FFD400" runs the
    // loop three times and gives 255, 212, 0, 255.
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
        // Written as a negated comparison so that NaN also gives 0 and never reaches lround.
        if (!(component > 0.0f)) return 0;
        return static_cast<int>(std::lround(std::min(component, 255.0f)));
    };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(color.R), byte(color.G),
                  byte(color.B), byte(color.A));
    return buffer;
}

CVar::CVar(CVarServices services, std::string name, std::string defaultValue,
           std::string description, bool searchable, CVarBound min, CVarBound max, bool save,
           std::uint64_t owner)
    : services_(services),
      name_(std::move(name)),
      defaultValue_(std::move(defaultValue)),
      description_(std::move(description)),
      searchable_(searchable),
      min_(min),
      max_(max),
      save_(save),
      owner_(owner),
      listeners_(services.boundary),
      entry_(ObjectKind::CVar, this) {
    // The default goes in as the first value without telling anybody: nobody listens yet. It is the
    // registering plugin's own word, so it is taken as it comes (an out-of-range integer is held
    // to the range).
    const auto color = ParseColorText(defaultValue_);
    holdsColor_ = color.has_value();
    color_ = color.value_or(LinearColor{});
    ApplyNumber(ReadNumber(defaultValue_), defaultValue_);
}

// Reads a number from the start of the text and ignores what follows it. The integer is left empty
// when the numeral is not a plain decimal integer or does not fit 32 bits; ApplyNumber then
// derives it from the double.
CVar::NumberReading CVar::ReadNumber(const std::string& text) {
    NumberReading reading;
    if (text == "true" || text == "false") {
        reading.number = text == "true" ? 1.0 : 0.0;
        reading.integer = text == "true" ? 1 : 0;
        return reading;
    }
    const char* begin = text.c_str();
    char* numberEnd = nullptr;
    const double number = std::strtod(begin, &numberEnd);
    // Text that does not start with a number, a colour such as "#FFD400" included, has the integer
    // view 0.
    if (numberEnd == begin || std::isnan(number)) {
        reading.integer = 0;
        return reading;
    }
    reading.number = number;
    // An integer numeral is read as an integer, so that no digit is lost to the float.
    char* integerEnd = nullptr;
    errno = 0;
    const long long integer = std::strtoll(begin, &integerEnd, 10);
    // Both parsers stopping at the same place means an integer numeral. For "12" both stop after
    // two characters; for "1.5" or "1e3" strtoll stops after the 1, and its result is not used.
    if (integerEnd == numberEnd) {
        if (errno == ERANGE || integer < kIntMin || integer > kIntMax) reading.integerOutOfRange = true;
        else reading.integer = integer;
    }
    return reading;
}

void CVar::ApplyNumber(const NumberReading& reading, const std::string& text) {
    double clamped = reading.number;
    if (min_.enabled && clamped < min_.value) clamped = min_.value;
    if (max_.enabled && clamped > max_.value) clamped = max_.value;
    number_ = clamped;
    // A clamped value replaces the text too: with a maximum of 10, "12.5" is stored as 10 and
    // "10". An unclamped one keeps its text as given, so "007" stays "007".
    if (clamped != reading.number) {
        integer_ = TruncateToInt(clamped);
        text_ = FormatNumber(clamped);
        return;
    }
    integer_ = reading.integer ? static_cast<std::int32_t>(*reading.integer) : TruncateToInt(clamped);
    text_ = text;
}

void CVar::Refuse(const std::string& text, const char* reason) {
    services_.console.Log(name_ + ": \"" + text + "\" " + reason + "; the value stays \"" + text_ +
                          "\"");
}

bool CVar::SetText(const std::string& text) {
    if (holdsColor_) {
        const auto color = ParseColorText(text);
        // Refused before any member is touched, so text, number and colour still agree and no
        // listener is called.
        if (!color) {
            Refuse(text, "is not a colour (#RRGGBB or #RRGGBBAA)");
            return false;
        }
        const std::string oldText = text_;
        color_ = *color;
        ApplyNumber(ReadNumber(text), text);
        AfterChange(oldText);
        return true;
    }
    // An integer numeral outside the 32-bit range is kept as text (a variable may carry any text,
    // a relayed message say) and its integer view is held to the nearer end of the range.
    const NumberReading reading = ReadNumber(text);
    // Copied before ApplyNumber overwrites text_, since the listeners are handed the previous
    // text.
    const std::string oldText = text_;
    if (const auto color = ParseColorText(text)) color_ = *color;
    ApplyNumber(reading, text);
    AfterChange(oldText);
    return true;
}

void CVar::SetColor(LinearColor color) {
    const std::string oldText = text_;
    // The colour keeps its exact components, while the text holds them rounded and limited to 0 to
    // 255.
    color_ = color;
    const std::string text = FormatColorText(color);
    ApplyNumber(ReadNumber(text), text);
    AfterChange(oldText);
}

void CVar::AfterChange(const std::string& oldText) {
    // Bound integers are updated before the listeners run, so a callback that reads one sees the
    // new value. Nothing compares old with new: setting the same text again also notifies.
    for (Binding& binding : bindings_) *binding.target = intValue();
    listeners_.Deliver({"listener of", &name_}, [&](const Listener& listener) {
        listener.callback(oldText, CVarWrapper(handle(), listener.owner));
    });
}

void CVar::AddListener(std::uint64_t owner, CVarWrapper::ChangeListener listener) {
    listeners_.Add({owner, std::move(listener)});
}

void CVar::AddBinding(std::uint64_t owner, std::shared_ptr<int> target) {
    if (!target) return;
    *target = intValue();
    bindings_.push_back({owner, std::move(target)});
}

void CVar::DropOwner(std::uint64_t owner) {
    listeners_.DropOwner(owner);
    bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(),
                                   [owner](const Binding& b) { return b.owner == owner; }),
                    bindings_.end());
}

// Leaves the current value, listeners and bindings alone. New bounds are applied the next time a
// value is set.
void CVar::Redefine(std::string defaultValue, std::string description, bool searchable,
                    CVarBound min, CVarBound max, bool save, std::uint64_t owner) {
    defaultValue_ = std::move(defaultValue);
    description_ = std::move(description);
    searchable_ = searchable;
    min_ = min;
    max_ = max;
    save_ = save;
    owner_ = owner;
    holdsColor_ = ParseColorText(defaultValue_).has_value();
}

CVar& CVarRegistry::Register(const std::string& name, const std::string& defaultValue,
                             const std::string& description, bool searchable, CVarBound min,
                             CVarBound max, bool save, std::uint64_t owner) {
    // Recorded on every call, repeats of a known name included.
    registrations_.push_back({name, defaultValue, description, searchable, min, max, save, owner});
    if (CVar* existing = Find(name)) {
        existing->Redefine(defaultValue, description, searchable, min, max, save, owner);
        return *existing;
    }
    // Each variable is allocated on its own, so the pointers in byName_ and the returned reference
    // stay valid when vars_ grows.
    vars_.push_back(std::make_unique<CVar>(services_, name, defaultValue, description, searchable,
                                           min, max, save, owner));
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
    // The pointer is taken out first, as erasing the map entry invalidates the iterator. Register
    // fills both containers together, so the search below finds its variable; erasing it destroys
    // the CVar and leaves earlier pointers to it dangling.
    const CVar* var = found->second;
    byName_.erase(found);
    vars_.erase(std::find_if(vars_.begin(), vars_.end(),
                             [var](const std::unique_ptr<CVar>& v) { return v.get() == var; }));
    return true;
}

void CVarRegistry::DropOwner(std::uint64_t owner) {
    for (auto& var : vars_) var->DropOwner(owner);
}

// The pointers are borrowed, in order of first registration, and the list does not follow later
// changes to the registry.
std::vector<CVar*> CVarRegistry::All() {
    std::vector<CVar*> all;
    for (auto& var : vars_) all.push_back(var.get());
    return all;
}

}  // namespace host
