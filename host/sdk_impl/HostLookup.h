#pragma once
// How the SDK wrappers find the host objects behind their handles.
#include "../Host.h"
#include "../ObjectTable.h"

namespace host {

inline Host* FindHost(std::uintptr_t handle) {
    return ObjectTable::Instance().Find<Host>(handle, ObjectKind::Host);
}

inline CVar* FindCVar(std::uintptr_t handle) {
    return ObjectTable::Instance().Find<CVar>(handle, ObjectKind::CVar);
}

}  // namespace host
