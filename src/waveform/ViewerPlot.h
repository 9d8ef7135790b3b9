#pragma once

// What the viewer's source files share about its plots.

#include "QCustomPlotHeader.h"

#include <QColor>
#include <QVector>

#include <algorithm>
#include <cmath>

// The background of the plots, the strips, the panels and the exported image.
inline const QColor kBackground{0xCC, 0xE8, 0xCF};

// A strip's time axis and value axis.
inline QCPAxis* keyAxis(QCPAxisRect* rect)
{
    return rect->axis(QCPAxis::atBottom);
}

inline QCPAxis* valueAxis(QCPAxisRect* rect)
{
    return rect->axis(QCPAxis::atLeft);
}

// The keys of the first and last samples whose value is a number.
inline bool numberKeyRange(const QCPGraphDataContainer& data, QCPRange* range)
{
    auto first = data.constBegin();
    while (first != data.constEnd() && std::isnan(first->value))
        ++first;
    if (first == data.constEnd())
        return false;
    auto last = data.constEnd() - 1;
    while (std::isnan(last->value))
        --last;
    *range = QCPRange(first->key, last->key);
    return true;
}

// The sample numbers of the keys that are a time (not NaN), sorted by key;
// equal keys keep their sample order.
inline QVector<int> samplesInTimeOrder(const QVector<double>& keys)
{
    QVector<int> order;
    order.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        if (!std::isnan(keys.at(i)))
            order.append(i);
    }
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys.at(a) < keys.at(b); });
    return order;
}
