#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A hierarchical id packed in 4-bit levels: the lowest group is the id within its parent,
// the next one the parent's own id, and so on; 0 stands for no id.
struct ID4 {
    static constexpr int shiftvalue = 4;
    static const ID4 none;

    constexpr ID4() = default;
    // From a number: 0 gives none.
    constexpr ID4(std::uint32_t id) : mID4(id) {}
    constexpr ID4(int id) : mID4(static_cast<std::uint32_t>(id)) {}

    explicit constexpr operator int() const { return static_cast<int>(mID4); }
    constexpr std::uint32_t Value() const { return mID4; }

    // The child id below this one (the child is not masked to 4 bits).
    constexpr ID4 operator[](std::uint32_t childID4) const { return ID4((mID4 << shiftvalue) | childID4); }

    constexpr ID4 super() const { return ID4(mID4 >> shiftvalue); }
    constexpr bool hasSuper() const { return super().mID4 != 0; }

    // True exactly when `ancestor` is a proper ancestor; every id but none descends from none.
    bool isa(ID4 ancestor) const;
    bool same(ID4 rhs) const;

    bool Equals(ID4 other) const { return mID4 == other.mID4; }
    int GetHashCode() const { return static_cast<int>(mID4); }
    std::string ToString() const { return std::to_string(mID4); }

    friend constexpr bool operator==(ID4 a, ID4 b) { return a.mID4 == b.mID4; }

private:
    std::uint32_t mID4 = 0;
};

inline constexpr ID4 ID4::none{0u};

template <> struct std::hash<ID4> {
    std::size_t operator()(ID4 id) const noexcept { return std::hash<std::uint32_t>{}(id.Value()); }
};
