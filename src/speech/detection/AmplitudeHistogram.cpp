/*
 * Keeps amplitude counts per bin and finds the centres of k groups among them. AddData turns a
 * value into a bin through GetAddress, and GetValue turns a bin back into a value for Min, Max and
 * KMeans. Methods that change the counts also bring total_ up to date. KMeans changes no counts
 * but writes its group assignments into groups_, so it cannot run on a const histogram.
 */
#include "speech/detection/AmplitudeHistogram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace ZestLib {

namespace {

/// The engine's float comparison.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::min() * 8.0f);
}

int RoundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

AmplitudeHistogram::AmplitudeHistogram(int resolution)
    : data_(static_cast<std::size_t>(std::max(resolution, 0)), 0), groups_(data_.size(), 0) {}

// data_ is declared first and so is filled first; groups_ and total_ are then built from the
// moved-in bins.
AmplitudeHistogram::AmplitudeHistogram(std::vector<int> bins)
    : data_(std::move(bins)), groups_(data_.size(), 0), total_(std::accumulate(data_.begin(), data_.end(), 0)) {}

int AmplitudeHistogram::GetAddress(float value) const {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return RoundHalfEven(static_cast<double>(clamped) * (Resolution() - 1));
}

float AmplitudeHistogram::GetValue(int index) const {
    return static_cast<float>(index) / static_cast<float>(Resolution() - 1);
}

void AmplitudeHistogram::AddData(float value) {
    if (data_.empty()) return;
    ++data_[static_cast<std::size_t>(GetAddress(value))];
    ++total_;
}

float AmplitudeHistogram::Min() const {
    for (int i = 1; i < Resolution(); ++i)
        if (data_[static_cast<std::size_t>(i)] > 0) return GetValue(i);
    return -1;
}

float AmplitudeHistogram::Max() const {
    for (int i = Resolution() - 1; i >= 0; --i)
        if (data_[static_cast<std::size_t>(i)] > 0) return GetValue(i);
    return -1;
}

void AmplitudeHistogram::Scale(float factor) {
    double carry = 0;
    for (auto& bin : data_) {
        const double scaled = static_cast<double>(factor) * bin;
        const int rounded = RoundHalfEven(carry + scaled);
        carry = scaled - rounded;
        bin = std::max(rounded, 0);
    }
    // Rounding can shift the sum away from the old total times factor, so the total is counted
    // again.
    total_ = std::accumulate(data_.begin(), data_.end(), 0);
}

void AmplitudeHistogram::Apply(const std::function<int(int)>& func) {
    for (auto& bin : data_) bin = func(bin);
    total_ = std::accumulate(data_.begin(), data_.end(), 0);
}

// Searches outwards from start and tries the lower side first: with bins 3 and 7 filled, start 5
// gives 3. Returns -1 when every bin is empty.
int AmplitudeHistogram::NearestFilledBin(int start) const {
    const int n = Resolution();
    for (int d = 0; d < n; ++d) {
        if (start - d >= 0 && start - d < n && data_[static_cast<std::size_t>(start - d)] > 0) return start - d;
        if (d > 0 && start + d < n && start + d >= 0 && data_[static_cast<std::size_t>(start + d)] > 0) return start + d;
    }
    return -1;
}

std::vector<float> AmplitudeHistogram::KMeans(int k) {
    std::vector<float> means(static_cast<std::size_t>(std::max(k, 0)));
    KMeans(means);
    return means;
}

void AmplitudeHistogram::KMeans(std::span<float> means) {
    const int n = Resolution();
    const int k = static_cast<int>(means.size());
    if (k == 0 || n == 0) return;
    const int interval = n / k;
    // Seeds each mean at the filled bin nearest the middle of its share of the range: 256 bins and
    // k = 2 search from bins 64 and 192. Several means may start on the same bin.
    for (int r = 0; r < k; ++r) means[static_cast<std::size_t>(r)] = GetValue(NearestFilledBin(r * interval + interval / 2));

    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < n; ++i) {
            const float v = GetValue(i);
            int best = 0;
            float bestDistance = std::fabs(v - means[0]);
            for (int r = 1; r < k; ++r) {
                const float d = std::fabs(v - means[static_cast<std::size_t>(r)]);
                // On equal distance an even-numbered group takes the bin. With two equal means,
                // group 0 gets everything and group 1 stays empty.
                if (d < bestDistance || (d == bestDistance && r % 2 == 0)) {
                    best = r;
                    bestDistance = d;
                }
            }
            groups_[static_cast<std::size_t>(i)] = best;
        }
        bool settled = true;
        for (int r = 0; r < k; ++r) {
            double sum = 0;
            long long count = 0;
            for (int i = 0; i < n; ++i) {
                if (groups_[static_cast<std::size_t>(i)] != r) continue;
                sum += static_cast<double>(GetValue(i)) * data_[static_cast<std::size_t>(i)];
                count += data_[static_cast<std::size_t>(i)];
            }
            // An empty group keeps its previous mean, as there is nothing to divide by.
            if (count == 0) continue;
            const float mean = static_cast<float>(sum / static_cast<double>(count));
            // Assignments are fixed for the whole round, so storing one mean cannot affect the
            // next group. Rounds end when no mean moves noticeably, or after ten.
            if (!Approximately(mean, means[static_cast<std::size_t>(r)])) settled = false;
            means[static_cast<std::size_t>(r)] = mean;
        }
        if (settled) break;
    }
}

} // namespace ZestLib
