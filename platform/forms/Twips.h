#pragma once
// Window sizes and positions are given in twips (1440 to the inch). This is the one place
// where twips become pixels and points, at the screen's logical resolution (96 dots per inch
// when no screen answers, which is also what the headless platform reports).
namespace ui::twips {

// Twips per pixel of the screen (15 at 96 dpi).
double perPixel();
int toPixels(int twips);
int fromPixels(int pixels);
inline constexpr double perPoint = 20.0;
inline constexpr double perMillimetre = 1440.0 / 25.4;

} // namespace ui::twips

namespace ui {
// The size of the screen, in twips.
int screenWidthTwips();
int screenHeightTwips();
}
