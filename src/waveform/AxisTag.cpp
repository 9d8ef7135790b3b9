/*
 * Shows a value tag beside a graph in a QCustomPlot axis rect. A hidden tracer sits on a sample,
 * the arrow's tip hangs from the tracer and the label hangs from the arrow's tail, so moving the
 * tracer moves all three. updatePosition places the tracer on the sample nearest a key, given
 * directly or taken from the mouse while following is on, and hides the tag outside the visible
 * data. keepInside runs after every layout and every update: it moves the label to the other side
 * if it does not fit across the rect, then shifts it inside.
 */
#include "AxisTag.h"

#include "NearestSample.h"
#include "TextPlacement.h"

#include "QCustomPlotHeader.h"

AxisTag::AxisTag(QCPAxisRect* axisRect, bool onRight)
    : QObject(axisRect)
    , axisRect(axisRect)
    , onRight(onRight)
{
    // The items belong to the plot, while the tag itself is a child of the axis rect.
    QCustomPlot* plot = axisRect->parentPlot();

    tracer = new QCPItemTracer(plot);
    tracer->setVisible(false);
    // Plot coordinates on the bottom and left axes, so setCoords takes a key and a value.
    tracer->position->setType(QCPItemPosition::ptPlotCoords);
    tracer->position->setAxisRect(axisRect);
    tracer->position->setAxes(axisRect->axis(QCPAxis::atBottom), axisRect->axis(QCPAxis::atLeft));
    tracer->position->setCoords(0, 0);

    arrow = new QCPItemLine(plot);
    arrow->setLayer(QStringLiteral("overlay"));
    arrow->setClipToAxisRect(false);
    arrow->setHead(QCPLineEnding(QCPLineEnding::esSpikeArrow, 8, 10));
    arrow->end->setParentAnchor(tracer->position);
    arrow->end->setCoords(0, 0);
    // The tail is placed relative to the tip, 15 to the right or left, so the arrow points at the
    // sample from the label's side.
    arrow->start->setParentAnchor(arrow->end);
    arrow->start->setCoords(onRight ? 15 : -15, 0);
    arrow->setVisible(false);

    label = new QCPItemText(plot);
    label->setLayer(QStringLiteral("overlay"));
    label->setClipToAxisRect(false);
    label->setPadding(QMargins(3, 0, 3, 0));
    label->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    label->setPen(QPen(Qt::blue));
    label->setPositionAlignment(onRight ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    label->setText(QStringLiteral(" "));
    label->setVisible(false);
    // The label sits on the arrow's tail, and its alignment makes it extend away from the arrow.
    label->position->setParentAnchor(arrow->start);
    label->position->setCoords(0, 0);
    QFont font = label->font();
    font.setPointSize(9);
    label->setFont(font);

    // A new layout can change the rect's size, so the label is placed again afterwards.
    connect(plot, &QCustomPlot::afterLayout, this, &AxisTag::keepInside);
}

void AxisTag::setSide(bool right)
{
    arrow->start->setCoords(right ? 15 : -15, 0);
    label->setPositionAlignment((right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

void AxisTag::keepInside()
{
    if (!axisRect || !label->visible())
        return;
    const QRectF strip(axisRect->rect());
    // The label's offset is cleared so that textBox measures it at its unshifted place.
    label->position->setCoords(0, 0);
    setSide(onRight);
    // The preferred side is tried first and then the other one. If neither fits, the label goes
    // back to the preferred side and shiftInside does the rest.
    if (!fitsAcross(textBox(label), strip)) {
        setSide(!onRight);
        if (!fitsAcross(textBox(label), strip))
            setSide(onRight);
    }
    label->position->setCoords(shiftInside(textBox(label), strip));
}

void AxisTag::setPen(const QPen& pen)
{
    arrow->setPen(pen);
    label->setPen(pen);
}

void AxisTag::setVisible(bool visible)
{
    arrow->setVisible(visible);
    label->setVisible(visible);
}

void AxisTag::setBrush(const QBrush& brush)
{
    label->setBrush(brush);
}

void AxisTag::setText(const QString& text)
{
    label->setText(text);
}

void AxisTag::updatePosition(double key)
{
    if (!graph || !axisRect || graph->data()->isEmpty())
        return;
    const QCPGraphDataContainer& data = *graph->data();
    const QCPRange range = axisRect->axis(QCPAxis::atBottom)->range();
    // The key must lie both in the visible axis range and within the data. With the range 0 to 10,
    // data from 2 to 20 and key 1, the tag is hidden.
    const double lo = qMax(range.lower, data.constBegin()->key);
    const double hi = qMin(range.upper, (data.constEnd() - 1)->key);
    if (!(key >= lo && key <= hi)) {
        setVisible(false);
        return;
    }
    setVisible(true);
    // No sample inside the visible range: the first one.
    const int nearest = qMax(nearestSampleIndex(data, lo, hi, key), 0);
    const QCPGraphData& sample = *(data.constBegin() + nearest);
    tracer->position->setCoords(sample.key, sample.value);
    // Shows the sample's value, not the key, with three decimals in the tag's locale.
    label->setText(locale.toString(sample.value, 'f', 3));
    keepInside();
}

void AxisTag::setFollowMouse(bool follow)
{
    followMouse = follow;
    // The connection is made only once. Its handle is kept so that turning following off
    // disconnects exactly this lambda.
    if (follow && !mouseConnection) {
        mouseConnection = connect(axisRect->parentPlot(), &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) {
            // The mouse's pixel x becomes a key on the bottom axis.
            if (axisRect && graph)
                updatePosition(axisRect->axis(QCPAxis::atBottom)->pixelToCoord(qRound(event->localPos().x())));
        });
    } else if (!follow && mouseConnection) {
        disconnect(mouseConnection);
        mouseConnection = QMetaObject::Connection();
    }
}
