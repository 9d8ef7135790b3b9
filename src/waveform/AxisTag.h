#pragma once

#include <QBrush>
#include <QLocale>
#include <QMetaObject>
#include <QObject>
#include <QPen>
#include <QString>

class QCPAxisRect;
class QCPGraph;
class QCPItemLine;
class QCPItemText;
class QCPItemTracer;

// A value tag on one strip: an arrow at the sample of a graph nearest to a
// key and a label with its value. The items belong to the strip's plot.
class AxisTag : public QObject
{
public:
    // Builds the tracer, the arrow and the label, all invisible. A tag on
    // the right points left at its sample, one on the left points right.
    AxisTag(QCPAxisRect* axisRect, bool onRight);

    void setGraph(QCPGraph* graph) { this->graph = graph; }
    void setPen(const QPen& pen);
    void setVisible(bool visible);
    void setBrush(const QBrush& brush);
    void setText(const QString& text);
    // Snaps to the visible sample nearest to key and shows its value; hides
    // the tag when key lies outside the visible samples.
    void updatePosition(double key);
    // Puts the label on the side of its sample where it lies whole inside
    // the strip, the side asked for when it fits there, and moves it up or
    // down as far as the strip's edge requires. Runs by itself after every
    // layout of the plot, so zooming, dragging and resizing keep it inside.
    void keepInside();
    void setFollowMouse(bool follow);

    QCPItemText* labelItem() const { return label; }
    QCPItemLine* arrowItem() const { return arrow; }
    QCPItemTracer* tracerItem() const { return tracer; }

private:
    void setSide(bool right);

    QCPAxisRect* axisRect;
    bool onRight;
    QCPGraph* graph = nullptr;
    QCPItemTracer* tracer = nullptr;
    QCPItemLine* arrow = nullptr;
    QCPItemText* label = nullptr;
    bool followMouse = false;
    QLocale locale;
    QMetaObject::Connection mouseConnection;
};
