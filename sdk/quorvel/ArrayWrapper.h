#pragma once
#include <cstdint>

#include "SdkExport.h"

// Which list of its owner an ArrayWrapper reads.
enum class ArrayKind : std::uint32_t { Goals = 1, Players = 2, Cars = 3 };

namespace quorvel_sdk_detail {
QUORVEL_SDK_API int ArrayCount(std::uintptr_t owner, ArrayKind kind);
QUORVEL_SDK_API std::uintptr_t ArrayGet(std::uintptr_t owner, ArrayKind kind, int index);
}  // namespace quorvel_sdk_detail

// A view of one of a game object's lists, read afresh on every call. An index out of range gives a
// null element.
template <typename T>
class ArrayWrapper {
public:
    ArrayWrapper(std::uintptr_t owner, ArrayKind kind) : owner_(owner), kind_(kind) {}

    int Count() const { return quorvel_sdk_detail::ArrayCount(owner_, kind_); }
    T Get(int index) const { return T(quorvel_sdk_detail::ArrayGet(owner_, kind_, index)); }

private:
    std::uintptr_t owner_;
    ArrayKind kind_;
};
