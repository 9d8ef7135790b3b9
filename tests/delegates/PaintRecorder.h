#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>

// A paint device that keeps what was painted on it as drawing commands in
// device coordinates: texts, pixmaps, ellipses and filled rectangles.
// Render a widget into it to see what its delegates drew where.
class PaintRecorder : public QPaintDevice
{
public:
    struct Text
    {
        QPointF origin; // start of the base line
        QString text;
        QColor pen;
    };
    struct Pixmap
    {
        QRectF target;
        QImage image;
    };
    struct Shape
    {
        QRectF rect;
        QColor brush;
    };

    explicit PaintRecorder(const QSize& size);
    ~PaintRecorder() override;

    QPaintEngine* paintEngine() const override;

    QList<Text> texts;
    QList<Pixmap> pixmaps;
    QList<Shape> ellipses;
    QList<Shape> fills;

    // The records that lie inside the rectangle.
    QList<Text> textsIn(const QRect& rect) const;
    QList<Pixmap> pixmapsIn(const QRect& rect) const;
    QList<Shape> ellipsesIn(const QRect& rect) const;
    QStringList textStringsIn(const QRect& rect) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize m_size;
    std::unique_ptr<Engine> m_engine;
};
