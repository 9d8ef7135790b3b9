#pragma once

#include "QCustomPlotHeader.h"

#include <QPointF>
#include <QRectF>

// Keeping the viewer's texts whole inside the part of the plot they belong
// to: a text item whose position has a parent anchor is moved by a pixel
// offset from that anchor.

// The box the text is drawn in (its padding included), in pixels of its plot.
inline QRectF textBox(const QCPItemText* text)
{
    return QRectF(text->topLeft->pixelPosition(), text->bottomRight->pixelPosition()).normalized();
}

inline bool fitsAcross(const QRectF& box, const QRectF& bounds)
{
    return box.left() >= bounds.left() && box.right() <= bounds.right();
}

// The move that brings box inside bounds; a box larger than bounds keeps
// its left or top edge inside.
inline QPointF shiftInside(const QRectF& box, const QRectF& bounds)
{
    const auto shift = [](double low, double high, double min, double max) {
        double by = high > max ? max - high : 0.0;
        if (low + by < min)
            by = min - low;
        return by;
    };
    return QPointF(shift(box.left(), box.right(), bounds.left(), bounds.right()),
                   shift(box.top(), box.bottom(), bounds.top(), bounds.bottom()));
}

// Moves the text from its anchor just as far as it must to lie inside
// bounds. Only for a text placed in pixels from a parent anchor (QCustomPlot
// makes a position in plot coordinates that gets a parent anchor one in
// pixels); any other is left where it is.
inline void placeTextInside(QCPItemText* text, const QRectF& bounds)
{
    if (!text->position->parentAnchor() || text->position->type() != QCPItemPosition::ptAbsolute)
        return;
    text->position->setCoords(0, 0);
    text->position->setCoords(shiftInside(textBox(text), bounds));
}
