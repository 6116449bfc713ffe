#pragma once
// The two sides of a comparison. Texts and file names count them 1 and 2; arrays hold one slot per
// pane and are indexed by the pane itself.
#include <array>
#include <cstddef>

enum class Pane { One, Two };

inline constexpr std::array<Pane, 2> kPanes{Pane::One, Pane::Two};

// The pane's number as the user reads it: 1 or 2.
constexpr int Number(Pane pane) {
    return pane == Pane::One ? 1 : 2;
}
// The pane numbered 1 or 2.
constexpr Pane PaneOf(int number) {
    return number == 2 ? Pane::Two : Pane::One;
}
constexpr Pane Other(Pane pane) {
    return pane == Pane::One ? Pane::Two : Pane::One;
}

// One value per pane.
template <class T> struct PerPane {
    std::array<T, 2> values{};

    constexpr T& operator[](Pane pane) { return values[static_cast<std::size_t>(pane)]; }
    constexpr const T& operator[](Pane pane) const { return values[static_cast<std::size_t>(pane)]; }
    constexpr auto begin() { return values.begin(); }
    constexpr auto end() { return values.end(); }
    constexpr auto begin() const { return values.begin(); }
    constexpr auto end() const { return values.end(); }
    friend constexpr bool operator==(const PerPane&, const PerPane&) = default;
};
