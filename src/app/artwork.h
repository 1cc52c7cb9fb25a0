#pragma once
// The program's own pictures, drawn when needed instead of shipped as files.

#include <QPixmap>
#include <QSize>

namespace app {

/// The logo shown at start-up, designed 1,000 by 563 pixels, drawn at size:
/// the one picture the logo window shows, never scaled into a second.
[[nodiscard]] QPixmap drawLogo(const QSize& size);
/// The banner that appears in the logo's lower right corner, 316 by 85 pixels.
[[nodiscard]] QPixmap drawBanner();

}  // namespace app
