/*
 * Records what a QPainter draws as plain data. The private Engine is the paint engine a painter
 * gets from paintEngine(), and each draw call it handles appends a record to the owning
 * PaintRecorder's public lists. Each record is placed through the last transform QPainter reported
 * in updateState, so positions are in device coordinates and colours are the ones in force at the
 * time. metric() describes a fixed 96 dpi, 32-bit device of the given size, so layout behaves as
 * on a plain screen. The ...In queries filter the finished lists by a device rectangle.
 */
#include "PaintRecorder.h"

#include <QPaintEngine>
#include <QPixmap>
#include <QStringList>
#include <QTextItem>

class PaintRecorder::Engine : public QPaintEngine
{
public:
    // AllFeatures makes QPainter hand transforms, brushes and pixmaps to this engine as they are,
    // instead of emulating them through simpler calls.
    explicit Engine(PaintRecorder* recorder)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_recorder(recorder)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // QPainter passes only the flags that changed, so each member keeps its last value until a
    // later change replaces it. Only the pen's colour is kept.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen().color();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        // sr selects the part of pm that is drawn, and only that part is copied. toRect() drops
        // fractions of the source rectangle.
        m_recorder->pixmaps.append({m_transform.mapRect(r), pm.copy(sr.toRect()).toImage()});
    }

    void drawTextItem(const QPointF& p, const QTextItem& textItem) override
    {
        // p is the start of the base line in painter coordinates.
        m_recorder->texts.append({m_transform.map(p), textItem.text(), m_pen});
    }

    void drawEllipse(const QRectF& r) override
    {
        // Records the brush colour even when the brush style is Qt::NoBrush.
        m_recorder->ellipses.append({m_transform.mapRect(r), m_brush.color()});
    }

    // Rectangles drawn with no brush are outlines, so they are not kept as fills. A count of zero
    // records nothing.
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            if (m_brush.style() != Qt::NoBrush)
                m_recorder->fills.append({m_transform.mapRect(rects[i]), m_brush.color()});
        }
    }

    // Forwards each integer rectangle to the floating-point overload, so both overloads follow the
    // same brush rule.
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }

    // Lines, paths and polygons (frames, bevels) are not recorded.
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}

private:
    PaintRecorder* m_recorder;
    QColor m_pen;
    QBrush m_brush;
    QTransform m_transform;
};

// The engine keeps a back pointer to this device. The unique_ptr ties the engine's lifetime to the
// device.
PaintRecorder::PaintRecorder(const QSize& size)
    : m_size(size)
    , m_engine(std::make_unique<Engine>(this))
{
}

// Defined here, where Engine is a complete type, as the std::unique_ptr member requires.
PaintRecorder::~PaintRecorder() = default;

QPaintEngine* PaintRecorder::paintEngine() const
{
    return m_engine.get();
}

int PaintRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // Converts at 96 dpi, with 25.4 mm per inch: 960 px gives 960 * 254 / 960 = 254 mm.
        // Integer division truncates.
        return m_size.width() * 254 / 960;
    case PdmHeightMM:
        return m_size.height() * 254 / 960;
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    // Any other metric is reported as 0.
    return 0;
}

QList<PaintRecorder::Text> PaintRecorder::textsIn(const QRect& rect) const
{
    QList<Text> found;
    for (const Text& text : texts) {
        // Only the base-line origin is tested, not the text's extent. QRectF::contains includes
        // the edges, so an origin on the border between two adjacent cells counts for both.
        if (QRectF(rect).contains(text.origin))
            found.append(text);
    }
    return found;
}

QList<PaintRecorder::Pixmap> PaintRecorder::pixmapsIn(const QRect& rect) const
{
    QList<Pixmap> found;
    for (const Pixmap& pixmap : pixmaps) {
        // The whole target rectangle must lie inside, edges included.
        if (QRectF(rect).contains(pixmap.target))
            found.append(pixmap);
    }
    return found;
}

QList<PaintRecorder::Shape> PaintRecorder::ellipsesIn(const QRect& rect) const
{
    QList<Shape> found;
    for (const Shape& ellipse : ellipses) {
        if (QRectF(rect).contains(ellipse.rect))
            found.append(ellipse);
    }
    return found;
}

QStringList PaintRecorder::textStringsIn(const QRect& rect) const
{
    QStringList found;
    // Keeps the order in which the texts were drawn.
    for (const Text& text : textsIn(rect))
        found.append(text.text);
    return found;
}
