#include "platform/window/backing_scale.h"

#include <algorithm>
#include <cmath>

namespace ws {

double backingScale(double cssWidth, double cssHeight, double devicePixelRatio) {
    if (!std::isfinite(devicePixelRatio) || devicePixelRatio <= 0) return 1;
    double r = std::min(devicePixelRatio, kBackingMaxRatio);
    const double area = cssWidth * cssHeight;
    if (std::isfinite(area) && area > 0) r = std::min(r, std::sqrt(kBackingPixelBudget / area));
    // A page zoomed out (ratio under 1) keeps its own ratio: fewer pixels, never blurred.
    return std::max(r, std::min(devicePixelRatio, 1.0));
}

} // namespace ws
