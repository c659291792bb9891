// The game's design area in design units (origin at the bottom left): every screen is laid out in
// it and the launch names it to the engine, which shows it whole on any frame. The board layout,
// the hosts' script coordinates and the asset tools read it here.
#pragma once

namespace design {

inline constexpr float kWidth = 810.f;
inline constexpr float kHeight = 1438.f;

}  // namespace design
