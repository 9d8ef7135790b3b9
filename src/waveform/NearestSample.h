#pragma once

#include "QCustomPlotHeader.h"

#include <algorithm>
#include <cmath>

// The position in data (sorted by key, as a graph keeps it) of the sample
// nearest to x among those whose key lies in [lo, hi], the earliest on equal
// distance; -1 when no key lies there. Two binary searches, so a cursor on
// a strip of a million samples costs no scan.
inline int nearestSampleIndex(const QCPGraphDataContainer& data, double lo, double hi, double x)
{
    const auto begin = data.constBegin();
    const auto end = data.constEnd();
    const auto keyBelow = [](const QCPGraphData& sample, double key) { return sample.key < key; };
    const auto first = std::lower_bound(begin, end, lo, keyBelow);
    const auto last = std::upper_bound(first, end, hi, [](double key, const QCPGraphData& sample) {
        return key < sample.key;
    });
    if (first == last)
        return -1;
    const auto after = std::lower_bound(first, last, x, keyBelow);
    auto best = after == last ? after - 1 : after;
    if (after != first && std::abs((after - 1)->key - x) <= std::abs(best->key - x))
        best = after - 1;
    // The earliest of the samples that share that key.
    best = std::lower_bound(first, best, best->key, keyBelow);
    return int(best - begin);
}
