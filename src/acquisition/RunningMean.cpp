#include "RunningMean.h"

#include <algorithm>

namespace orvi {

float RunningMean::AverageReading(int n, float v) {
    n = std::clamp(n, 1, Capacity);
    // A smaller factor than the buffer already holds restarts the mean at the newest reading.
    if (count_ > n)
        count_ = 1;
    buffer_[count_] = v;
    float sum = 0.0f;
    for (int i = 1; i <= count_; ++i)
        sum += buffer_[i];
    const float mean = sum / static_cast<float>(count_);
    if (count_ < n)
        ++count_;
    else
        std::copy(buffer_.begin() + 2, buffer_.begin() + n + 1, buffer_.begin() + 1);
    return mean;
}

} // namespace orvi
