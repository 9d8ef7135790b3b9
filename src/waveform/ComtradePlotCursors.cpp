// The measuring cursors T1 and T2 of the viewer: their lines, markers, texts
// and value tags, and placing them by mouse, key and Reset View.
#include "AxisTag.h"
#include "AxisTickers.h"
#include "ComtradePlotWidget.h"
#include "Microseconds.h"
#include "NearestSample.h"
#include "TextPlacement.h"

#include "ViewerPlot.h"

#include <QLabel>
#include <QLocale>

#include <cmath>

// Builds two cursor lines that span every strip, and on the time plot a marker and a time text for
// each cursor plus the Td text. Each line starts on the first strip's axes and ends on the last
// strip's, and it isn't clipped, so one item crosses all strips. The lines sit on the overlay
// layer so that replotCursors can repaint them alone.
void ComtradePlotWidget::setupTwoLine()
{
    if (!hasStrips())
        return;
    QCPAxisRect* first = axisRects.first();
    QCPAxisRect* last = axisRects.last();
    const auto cursorLine = [&](const QColor& colour) {
        auto* line = new QCPItemLine(plot);
        line->setPen(QPen(QBrush(colour, Qt::SolidPattern), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        line->setClipToAxisRect(false);
        line->setLayer(QStringLiteral("overlay"));
        line->start->setType(QCPItemPosition::ptPlotCoords);
        line->start->setAxes(keyAxis(first), valueAxis(first));
        line->start->setCoords(keyAxis(first)->range().lower, valueAxis(first)->range().upper);
        line->end->setType(QCPItemPosition::ptPlotCoords);
        line->end->setAxes(keyAxis(last), valueAxis(last));
        line->end->setCoords(keyAxis(last)->range().lower, valueAxis(last)->range().lower);
        return line;
    };
    // T2 is made before T1, so T1 lies later in the layer's item order.
    t2Line = cursorLine(t2Color);
    t1Line = cursorLine(t1Color);

    // Without a time plot only the lines exist: the markers and texts stay null, and updateCursor
    // checks for them.
    if (!timePlot)
        return;
    // A second binding replaces the items of the first.
    for (QCPAbstractItem* item : {static_cast<QCPAbstractItem*>(t1Marker), static_cast<QCPAbstractItem*>(t1Text),
                                  static_cast<QCPAbstractItem*>(t2Marker), static_cast<QCPAbstractItem*>(t2Text),
                                  static_cast<QCPAbstractItem*>(tdText)}) {
        if (item)
            timePlot->removeItem(item);
    }
    QCPAxisRect* rect = timePlot->axisRect();
    QCPAxis* top = rect->axis(QCPAxis::atTop);
    QCPAxis* left = rect->axis(QCPAxis::atLeft);
    const auto marker = [&](const QColor& colour) {
        auto* line = new QCPItemLine(timePlot);
        line->setPen(QPen(colour));
        line->start->setType(QCPItemPosition::ptPlotCoords);
        line->start->setAxes(top, left);
        // The marker runs from 0 to 1 on the hidden left axis, which spans 0 to 5; updateCursor
        // stretches it to 3.
        line->start->setCoords(0, 0);
        line->end->setType(QCPItemPosition::ptPlotCoords);
        line->end->setAxes(top, left);
        line->end->setCoords(0, 1);
        return line;
    };
    const auto markerText = [&](QCPItemLine* anchor, const QColor& colour, Qt::Alignment vertical) {
        auto* text = new QCPItemText(timePlot);
        text->setClipToAxisRect(false);
        text->setPositionAlignment(Qt::AlignLeft | vertical);
        text->position->setType(QCPItemPosition::ptPlotCoords);
        text->position->setAxes(top, left);
        // The text hangs on the marker's end, so it moves with the cursor. T1 is aligned by its
        // bottom and stands above that end, while T2 is aligned by its top and stands below it.
        text->position->setParentAnchor(anchor->end);
        text->position->setCoords(0, 0);
        text->setText(QString());
        text->setColor(colour);
        text->setFont(plotFont);
        return text;
    };
    t1Marker = marker(t1Color);
    t1Text = markerText(t1Marker, t1Color, Qt::AlignBottom);
    t2Marker = marker(t2Color);
    t2Text = markerText(t2Marker, t2Color, Qt::AlignTop);

    tdText = new QCPItemText(timePlot);
    tdText->setClipToAxisRect(false);
    tdText->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Viewport ratio (0, 1) is the plot's bottom left corner, whatever the axes show.
    tdText->position->setType(QCPItemPosition::ptViewportRatio);
    tdText->position->setCoords(0, 1);
    tdText->setPadding(QMargins(2, 0, 0, 2));
    tdText->setText(QString());
    tdText->setFont(plotFont);
}

void ComtradePlotWidget::updateT1Cursor()
{
    updateCursor(t1Key, t1Marker, t1Line, t1Tags);
}

void ComtradePlotWidget::updateT2Cursor()
{
    updateCursor(t2Key, t2Marker, t2Line, t2Tags);
}

// Serves both cursors. It recomputes the table values at the current T1 and T2 indexes, moves the
// marker, and rewrites all three texts, since Td depends on both keys. It then stretches the line
// from the first strip's top to the last strip's bottom, snaps the tags and repaints. The marker,
// line and texts may be null before setupPlot.
void ComtradePlotWidget::updateCursor(double key, QCPItemLine* marker, QCPItemLine* line,
                                      const QVector<AxisTag*>& tags)
{
    updateCursorVisibility();
    onUpdateTValues();
    if (marker) {
        marker->start->setCoords(key, 0);
        marker->end->setCoords(key, 3);
    }
    // t1Text stands for all three texts, which setupTwoLine creates together.
    if (t1Text) {
        t1Text->setText(t1LabelText());
        t2Text->setText(t2LabelText());
        tdText->setText(tdLabelText());
        keepCursorTextsInside();
    }
    if (line && hasStrips()) {
        // The ends are read again from the current value ranges, which setChannelData may have
        // changed since the line was built.
        line->start->setCoords(key, valueAxis(axisRects.first())->range().upper);
        line->end->setCoords(key, valueAxis(axisRects.last())->range().lower);
    }
    for (AxisTag* tag : tags)
        tag->updatePosition(key);
    replotCursors();
}

void ComtradePlotWidget::keepCursorTextsInside()
{
    if (!timePlot)
        return;
    // Td stands in the bottom left corner, inside by its place.
    const QRectF visible(timePlot->viewport());
    for (QCPItemText* text : {t1Text, t2Text}) {
        if (text)
            placeTextInside(text, visible);
    }
}

// A cursor lives on the overlay layer alone: repainting that layer looks the
// same as a replot and spares redrawing every strip's samples. A replot that
// was queued for other changes still follows.
void ComtradePlotWidget::replotCursors()
{
    // The time plot queues its own replot for the marker and the texts.
    timePlot->replot(QCustomPlot::rpQueuedReplot);
    if (QCPLayer* overlay = plot->layer(QStringLiteral("overlay")))
        overlay->replot();
    else
        plot->replot(QCustomPlot::rpQueuedReplot);
}

void ComtradePlotWidget::updateCursorVisibility()
{
    if (!hasStrips() || graphs.isEmpty())
        return;
    const QCPRange range = keyAxis(axisRects.first())->range();
    // A cursor outside the first strip's key range hides its line and its tags; setupConnections
    // keeps every strip's key range equal to the first.
    const bool t2Shown = range.lower <= t2Key && t2Key <= range.upper;
    if (t2Line)
        t2Line->setVisible(t2Shown);
    for (AxisTag* tag : qAsConst(t2Tags))
        tag->setVisible(t2Shown);
    const bool t1Shown = range.lower <= t1Key && t1Key <= range.upper;
    if (t1Line)
        t1Line->setVisible(t1Shown);
    for (AxisTag* tag : qAsConst(t1Tags))
        tag->setVisible(t1Shown);
}

void ComtradePlotWidget::onMouseRelease(QMouseEvent* event)
{
    // A release that ends a drag (onMouseRelease reads the flag that onMouseMove set) only pans
    // and moves no cursor.
    if (!hasStrips() || graphs.isEmpty() || dragging)
        return;
    const QPair<int, double> sample = getMousePositionIndexAndX(event->pos());
    // No sample of the first graph in view (zoomed in between two samples):
    // the cursor stays where it is.
    if (sample.first >= 0 && sample.first < keys.size()) {
        // The left button sets T1 and the right button sets T2; other buttons do nothing.
        if (event->button() == Qt::LeftButton) {
            t1Key = sample.second;
            t1Index = sample.first;
            updateT1Cursor();
        } else if (event->button() == Qt::RightButton) {
            t2Key = sample.second;
            t2Index = sample.first;
            updateT2Cursor();
        }
    }
    QWidget::mouseReleaseEvent(event);
}

// The samples are the record's own, in its order: the first row may have no
// points (a DC channel without DC formulas), and the times of a .dat of
// other origin need not be sorted, as the graphs keep them.
QPair<int, double> ComtradePlotWidget::getMousePositionIndexAndX(const QPoint& pos)
{
    if (!hasStrips() || graphs.isEmpty() || keyOrder.isEmpty())
        return {-1, 0.0};
    QCPAxis* axis = keyAxis(axisRects.first());
    const double x = axis->pixelToCoord(pos.x());
    // The search runs over the visible keys clipped to the record's earliest and latest times,
    // which come through keyOrder. A view of [-100, 500] over samples from 0 to 400 searches [0,
    // 400].
    const double lo = qMax(axis->range().lower, keys.at(keyOrder.first()));
    const double hi = qMin(axis->range().upper, keys.at(keyOrder.last()));
    const int index = nearestRecordSample(keys, keyOrder, lo, hi, x);
    // A negative index means that no sample lies in that span.
    if (index < 0)
        return {-1, 0.0};
    return {index, keys.at(index)};
}

double ComtradePlotWidget::getMousePositionX(const QPoint& pos)
{
    if (!hasStrips() || graphs.isEmpty() || keyOrder.isEmpty())
        return 0.0;
    const QPair<int, double> sample = getMousePositionIndexAndX(pos);
    // Without a sample in view, this falls back to the record's earliest time.
    return sample.first >= 0 ? sample.second : keys.at(keyOrder.first());
}

void ComtradePlotWidget::moveCursor(int* index, double* key, int step, void (ComtradePlotWidget::*update)())
{
    // A record without samples has no index to move to.
    if (keys.isEmpty())
        return;
    *index = qBound(0, *index + step, keys.size() - 1);
    *key = keys.at(*index);
    (this->*update)();
}

void ComtradePlotWidget::onMoveT1Left()
{
    moveCursor(&t1Index, &t1Key, -1, &ComtradePlotWidget::updateT1Cursor);
}

void ComtradePlotWidget::onMoveT1Right()
{
    moveCursor(&t1Index, &t1Key, 1, &ComtradePlotWidget::updateT1Cursor);
}

void ComtradePlotWidget::onMoveT2Left()
{
    moveCursor(&t2Index, &t2Key, -1, &ComtradePlotWidget::updateT2Cursor);
}

void ComtradePlotWidget::onMoveT2Right()
{
    moveCursor(&t2Index, &t2Key, 1, &ComtradePlotWidget::updateT2Cursor);
}

void ComtradePlotWidget::onInitialState()
{
    // Reset View puts every strip back on the whole record and both cursors on its start.
    QCPRange range;
    if (!hasStrips() || keys.isEmpty() || !wholeKeyRange(&range))
        return;
    for (QCPAxisRect* rect : qAsConst(axisRects))
        keyAxis(rect)->setRange(range);
    t1Index = t2Index = 0;
    t1Key = t2Key = range.lower;
    updateT1Cursor();
    updateT2Cursor();
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void ComtradePlotWidget::setStartTime(const QDateTime& startTime)
{
    // The start time feeds the axis labels and the cursor texts alike; the cursor refresh at the
    // end rewrites the texts against it.
    this->startTime = startTime;
    timeTicker->setBaseTime(startTime);
    if (!keys.isEmpty()) {
        // The span label shows the first and last keys in the record's order, as absolute times.
        const QString range = QStringLiteral("[%1, %2]").arg(formatAbsoluteTime(truncatedMicroseconds(keys.first())),
                                                             formatAbsoluteTime(truncatedMicroseconds(keys.last())));
        rangeLabel->setText(range);
        rangeLabel->setToolTip(range);
        // The duration is the last key's offset from the start time.
        const QString duration = formatRelativeTime(truncatedMicroseconds(keys.last()));
        durationLabel->setText(duration);
        durationLabel->setToolTip(duration);
    }
    updateT1Cursor();
    updateT2Cursor();
}

QString ComtradePlotWidget::formatAbsoluteTime(qint64 us) const
{
    if (us < 0)
        return QString();
    // QDateTime holds milliseconds, so the last three digits are appended by hand: 1234567 µs adds
    // 1234 ms to the start time and then appends ".567", padded with zeros to three digits.
    return startTime.addMSecs(us / 1000).toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char('.')
        + QStringLiteral("%1").arg(us % 1000, 3, 10, QLatin1Char('0'));
}

QString ComtradePlotWidget::formatRelativeTime(qint64 us) const
{
    if (us < 0)
        return QString();
    // Splits into whole and remaining milliseconds: 1234567 µs becomes 1234 + 0.567, shown as
    // 1234.567 with the ms suffix.
    const double ms = double(us / 1000) + double(us % 1000) / 1000.0;
    return QLocale().toString(ms, 'f', 3) + tr(" ms");
}

QString ComtradePlotWidget::t1LabelText() const
{
    return QStringLiteral("T1: %1").arg(formatAbsoluteTime(truncatedMicroseconds(t1Key)));
}

QString ComtradePlotWidget::t2LabelText() const
{
    return QStringLiteral("T2: %1").arg(formatAbsoluteTime(truncatedMicroseconds(t2Key)));
}

QString ComtradePlotWidget::tdLabelText() const
{
    // Td is the absolute difference, so it reads the same whichever cursor is ahead.
    return QStringLiteral("Td: %1").arg(formatRelativeTime(truncatedMicroseconds(std::abs(t1Key - t2Key))));
}
