#pragma once

#include "QCustomPlotHeader.h"

#include <QVector>

#include <algorithm>
#include <cmath>

// Among the samples of [begin, end), sorted by key, whose key lies in
// [lo, hi]: the first sample of the key nearest to x; of two keys at equal
// distance the one whose first sample `earlier` puts first. end when no key
// lies there. Binary searches only, so a cursor on a strip of a million
// samples costs no scan.
template <typename It, typename KeyOf, typename Earlier>
It nearestSample(It begin, It end, double lo, double hi, double x, KeyOf keyOf, Earlier earlier)
{
    const auto keyBelow = [&keyOf](const auto& sample, double key) { return keyOf(sample) < key; };
    const It first = std::lower_bound(begin, end, lo, keyBelow);
    const It last = std::upper_bound(first, end, hi, [&keyOf](double key, const auto& sample) {
        return key < keyOf(sample);
    });
    if (first == last)
        return end;
    const It after = std::lower_bound(first, last, x, keyBelow);
    if (after == first)
        return after;
    const It before = std::lower_bound(first, after, keyOf(*(after - 1)), keyBelow);
    if (after == last)
        return before;
    const double beforeDistance = std::abs(keyOf(*before) - x);
    const double afterDistance = std::abs(keyOf(*after) - x);
    if (beforeDistance < afterDistance || (beforeDistance == afterDistance && earlier(before, after)))
        return before;
    return after;
}

// The position in data (sorted by key, as a graph keeps it) of the sample
// nearest to x among those whose key lies in [lo, hi], the earliest on equal
// distance; -1 when no key lies there.
inline int nearestSampleIndex(const QCPGraphDataContainer& data, double lo, double hi, double x)
{
    const auto begin = data.constBegin();
    const auto end = data.constEnd();
    const auto found = nearestSample(
        begin, end, lo, hi, x, [](const QCPGraphData& sample) { return sample.key; },
        [](auto a, auto b) { return a < b; });
    return found == end ? -1 : int(found - begin);
}

// The same over a record's own samples: order holds the sample numbers
// sorted by their keys (equal keys in sample order); the result is the
// sample number, the earliest one on equal distance, or -1.
inline int nearestRecordSample(const QVector<double>& keys, const QVector<int>& order, double lo, double hi, double x)
{
    const auto found = nearestSample(
        order.constBegin(), order.constEnd(), lo, hi, x, [&keys](int sample) { return keys.at(sample); },
        [](auto a, auto b) { return *a < *b; });
    return found == order.constEnd() ? -1 : *found;
}
