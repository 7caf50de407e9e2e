/*
 * Reads and changes one console variable through its handle, which is looked up again on each
 * call, so a wrapper may outlive its variable. Reads of a missing variable give zero, false, empty
 * text or a default colour, and writes to it are dropped. Number setters go through the variable's
 * text form, while listeners and bindings are filed under owner_.
 */
#include "HostLookup.h"
#include "quorvel/CVarWrapper.h"

using host::CVar;
using host::FindCVar;

bool CVarWrapper::IsNull() const { return FindCVar(memory_address) == nullptr; }

std::string CVarWrapper::getCVarName() const {
    const CVar* var = FindCVar(memory_address);
    return var ? var->name() : std::string();
}

int CVarWrapper::getIntValue() const {
    const CVar* var = FindCVar(memory_address);
    return var ? var->intValue() : 0;
}

float CVarWrapper::getFloatValue() const {
    const CVar* var = FindCVar(memory_address);
    return var ? var->number() : 0.0f;
}

// Tests the number, not the integer value, so a variable holding 0.5 is true.
bool CVarWrapper::getBoolValue() const {
    const CVar* var = FindCVar(memory_address);
    return var ? var->number() != 0.0f : false;
}

std::string CVarWrapper::getStringValue() const {
    const CVar* var = FindCVar(memory_address);
    return var ? var->text() : std::string();
}

LinearColor CVarWrapper::getColorValue() const {
    const CVar* var = FindCVar(memory_address);
    return var ? var->color() : LinearColor{};
}

void CVarWrapper::setValue(int value) {
    if (CVar* var = FindCVar(memory_address)) var->SetText(std::to_string(value));
}

// std::to_string writes six decimals, so 0.25 is stored as the text "0.250000".
void CVarWrapper::setValue(float value) {
    if (CVar* var = FindCVar(memory_address)) var->SetText(std::to_string(value));
}

void CVarWrapper::setValue(const std::string& value) {
    if (CVar* var = FindCVar(memory_address)) var->SetText(value);
}

void CVarWrapper::setValue(LinearColor value) {
    if (CVar* var = FindCVar(memory_address)) var->SetColor(value);
}

void CVarWrapper::addOnValueChanged(ChangeListener listener) {
    if (CVar* var = FindCVar(memory_address)) var->AddListener(owner_, std::move(listener));
}

// The shared pointer is moved into the binding, so the variable's side shares ownership of the
// target with the plugin.
void CVarWrapper::bindTo(std::shared_ptr<int> target) {
    if (CVar* var = FindCVar(memory_address)) var->AddBinding(owner_, std::move(target));
}
