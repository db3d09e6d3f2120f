// How many drawing-buffer pixels a canvas gets per CSS pixel on a high-density screen.
#pragma once

namespace ws {

/// Pixels the 3D and UI are drawn at, at most: a phone's full-HD-and-more panels would
/// otherwise cost more fill than the game's frame has.
inline constexpr double kBackingPixelBudget = 1920.0 * 1080.0;
/// The highest pixels per CSS pixel used, whatever the screen offers.
inline constexpr double kBackingMaxRatio = 2.0;

/// Drawing-buffer pixels per CSS pixel for a canvas `cssWidth` x `cssHeight` CSS pixels on a
/// screen of `devicePixelRatio`: the screen's ratio, capped at kBackingMaxRatio and so that
/// the buffer stays within kBackingPixelBudget, yet never below one pixel per CSS pixel
/// (nor below the screen's own ratio where that is under one). Bad input gives 1.
double backingScale(double cssWidth, double cssHeight, double devicePixelRatio);

} // namespace ws
