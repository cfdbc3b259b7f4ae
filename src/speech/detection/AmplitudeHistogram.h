// AmplitudeHistogram: counts of values 0..1 in N bins, split into groups by a one-dimensional k-means.
#pragma once

#include <functional>
#include <span>
#include <vector>

namespace ZestLib {

/// Value v falls into bin round(clamp01(v) x (N - 1)); bin i stands for i / (N - 1).
class AmplitudeHistogram {
public:
    explicit AmplitudeHistogram(int resolution);
    /// These bins; Total is their sum.
    explicit AmplitudeHistogram(std::vector<int> bins);

    const std::vector<int>& data() const { return data_; }
    int Total() const { return total_; }
    int Resolution() const { return static_cast<int>(data_.size()); }

    void AddData(float value);
    int GetAddress(float value) const;
    float GetValue(int index) const;
    /// The k group means, lowest group first. An empty histogram gives k means of -1 / (N - 1).
    std::vector<float> KMeans(int k);
    /// As KMeans, into means (k = its size), without allocating.
    void KMeans(std::span<float> means);
    /// The value of the lowest non-empty bin from bin 1 on; -1 when none (or N < 2).
    float Min() const;
    /// The value of the highest non-empty bin; -1 when none.
    float Max() const;
    /// Multiplies every count by factor, carrying each bin's rounding into the next; counts stay >= 0.
    void Scale(float factor);
    /// Replaces every count by func(count).
    void Apply(const std::function<int(int)>& func);

private:
    int NearestFilledBin(int start) const;

    std::vector<int> data_;
    std::vector<int> groups_;
    int total_ = 0;
};

} // namespace ZestLib
