#include "kit/metrics.h"

#include <cmath>

void Metrics::set_scale(double k) {
    if (std::isfinite(k) && k > 0) _scale = k;
}

int Metrics::px(double units) {
    return static_cast<int>(std::lround(units * _scale));
}
