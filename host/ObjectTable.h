#pragma once
#include <cstdint>
#include <vector>

namespace host {

// What a handle refers to. Wrapper calls check the kind, so a handle of the wrong kind reads as null.
enum class ObjectKind : std::uint8_t {
    None = 0,
    Host,
    CVar,
    PluginManager,
    Match,
    Ball,
    Car,
    Goal,
    Player,
    Playlist,
    Camera,
    Canvas,
    GameString,
    KindCount,
};

// A set of kinds, one bit per kind.
using KindSet = std::uint16_t;
constexpr KindSet KindBit(ObjectKind kind) { return static_cast<KindSet>(1u << static_cast<unsigned>(kind)); }
static_assert(static_cast<unsigned>(ObjectKind::KindCount) <= 16, "a KindSet has a bit for every kind");

// The process-wide table of live host objects. Handles play the part that object addresses play in
// the real game: plain numbers a plugin may keep, copy and pass around. A handle holds a slot index
// and the slot's generation, so a handle to a removed object (or any made-up number) resolves to
// nothing instead of reaching freed memory. Not thread-safe: the host runs on one thread.
class ObjectTable {
public:
    // The one table of the process. A plain object, not a function-local static: every wrapper call
    // looks it up, so it must cost no call and no initialisation check.
    static ObjectTable& Instance() { return instance_; }

    std::uintptr_t Add(ObjectKind kind, void* object);
    void Remove(std::uintptr_t handle);

    // The object behind `handle` if it is live and of `kind`, else nullptr.
    template <typename T>
    T* Find(std::uintptr_t handle, ObjectKind kind) const {
        return static_cast<T*>(FindRaw(handle, kind));
    }
    void* FindRaw(std::uintptr_t handle, ObjectKind kind) const {
        const Slot* slot = SlotOf(handle);
        // The handle's generation and the kind asked for, against the slot's, in one comparison.
        if (slot == nullptr || slot->tag != ((handle & kGenerationBits) | TagOfKind(kind)))
            return nullptr;
        return slot->object;
    }
    // The object behind `handle` if it is live and its kind is one of `kinds`, else nullptr: one
    // look at the slot for a family of kinds.
    void* FindRawAmong(std::uintptr_t handle, KindSet kinds) const {
        const Slot* slot = SlotOf(handle);
        if (slot == nullptr || ((slot->tag ^ handle) & kGenerationBits) != 0 ||
            (slot->tag & (static_cast<std::uint64_t>(kinds) << kKindBitsShift)) == 0)
            return nullptr;
        return slot->object;
    }
    // The kind of a live handle, or None.
    ObjectKind KindOf(std::uintptr_t handle) const {
        const Slot* slot = SlotOf(handle);
        if (slot == nullptr || (slot->tag & kGenerationBits) != (handle & kGenerationBits))
            return ObjectKind::None;
        return KindIn(slot->tag);
    }

private:
    static ObjectTable instance_;

    // A handle is the slot's generation in its upper 32 bits and the slot's index + 1 in its lower
    // 32. A slot's tag is its generation in the same upper bits, its object's kind as a KindSet bit
    // from bit 16, and the kind's number in the lowest byte.
    static constexpr std::uint64_t kGenerationBits = 0xFFFFFFFF00000000u;
    static constexpr int kKindBitsShift = 16;
    static constexpr std::uint64_t TagOfKind(ObjectKind kind) {
        return (static_cast<std::uint64_t>(KindBit(kind)) << kKindBitsShift) |
               static_cast<std::uint64_t>(kind);
    }
    static ObjectKind KindIn(std::uint64_t tag) { return static_cast<ObjectKind>(tag & 0xFFu); }
    struct Slot {
        void* object = nullptr;
        std::uint64_t tag = std::uint64_t{1} << 32;  // generation 1, no object
    };
    const Slot* SlotOf(std::uintptr_t handle) const {
        // Index 0 wraps to the largest number, which is never a slot.
        const std::uint32_t at = static_cast<std::uint32_t>(handle) - 1u;
        return at < slotCount_ ? &slots_[at] : nullptr;
    }

    std::vector<Slot> slots_;
    std::uint32_t slotCount_ = 0;  // slots_.size(), kept beside it for the look-ups
    std::vector<std::uint32_t> freeSlots_;
};

// Owns a table entry for as long as it lives: objects that appear in the table hold one of these.
class TableEntry {
public:
    TableEntry() = default;
    TableEntry(ObjectKind kind, void* object) : handle_(ObjectTable::Instance().Add(kind, object)) {}
    ~TableEntry() { Reset(); }
    TableEntry(const TableEntry&) = delete;
    TableEntry& operator=(const TableEntry&) = delete;
    TableEntry(TableEntry&& other) noexcept : handle_(other.handle_) { other.handle_ = 0; }
    TableEntry& operator=(TableEntry&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = other.handle_;
            other.handle_ = 0;
        }
        return *this;
    }

    void Reset() {
        if (handle_ != 0) ObjectTable::Instance().Remove(handle_);
        handle_ = 0;
    }
    std::uintptr_t handle() const { return handle_; }

private:
    std::uintptr_t handle_ = 0;
};

}  // namespace host
