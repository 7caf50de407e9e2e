#include "ObjectTable.h"

#include <stdexcept>

namespace host {

ObjectTable ObjectTable::instance_;

std::uintptr_t ObjectTable::Add(ObjectKind kind, void* object) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        if (slots_.size() >= 0xFFFFFFFEu) throw std::length_error("object table full");
        slots_.emplace_back();
        index = static_cast<std::uint32_t>(slots_.size());
    }
    Slot& slot = slots_[index - 1];
    slot.object = object;
    slot.kind = kind;
    return (static_cast<std::uintptr_t>(slot.generation) << 32) | index;
}

void ObjectTable::Remove(std::uintptr_t handle) {
    const std::uint32_t index = static_cast<std::uint32_t>(handle & 0xFFFFFFFFu);
    if (index == 0 || index > slots_.size()) return;
    Slot& slot = slots_[index - 1];
    if (slot.generation != static_cast<std::uint32_t>(handle >> 32) || slot.kind == ObjectKind::None)
        return;
    slot.object = nullptr;
    slot.kind = ObjectKind::None;
    // Generation 0 is never handed out, so a wrapped counter cannot revive an old handle of 0.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(index);
}

}  // namespace host
