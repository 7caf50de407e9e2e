/*
 * Hands out and retires the handles by which wrappers reach host objects; slots are reused, and
 * the generation kept in each tag tells an old handle from a new one.
 */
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
        slotCount_ = index;
    }
    Slot& slot = slots_[index - 1];
    slot.object = object;
    slot.tag = (slot.tag & kGenerationBits) | TagOfKind(kind);
    // A new table's first handle is 0x100000001; once that is removed, the same slot gives
    // 0x200000001.
    return (slot.tag & kGenerationBits) | index;
}

void ObjectTable::Remove(std::uintptr_t handle) {
    // A second Remove of the same handle stops here, so no slot enters freeSlots_ twice.
    if (KindOf(handle) == ObjectKind::None) return;
    const std::uint32_t index = static_cast<std::uint32_t>(handle);
    Slot& slot = slots_[index - 1];
    slot.object = nullptr;
    std::uint64_t generation = (slot.tag >> 32) + 1;
    // Generation 0 is never handed out, so a wrapped counter cannot revive an old handle of 0.
    if (generation > 0xFFFFFFFFu) generation = 1;
    slot.tag = generation << 32;  // kind None
    freeSlots_.push_back(index);
}

}  // namespace host
