#pragma once

#include "ComtradePlotWidget.h"
#include "ComtradeRecordViewer.h"
#include "Patience.h"
#include "QCustomPlotHeader.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>

#include <memory>

// Driving a viewer as a user does: clicks and drags on its strips, its
// tool bar actions, its shortcuts.

inline std::unique_ptr<ComtradePlotWidget> openRecord(const QString& cfgPath)
{
    OpenedComtradeRecord opened = openComtradeRecord(cfgPath);
    return std::move(opened.viewer);
}

// Shown, active and laid out, so pixels map to keys.
inline bool showViewer(ComtradePlotWidget* viewer, const QSize& size = QSize(1200, 800))
{
    viewer->resize(size);
    viewer->show();
    if (!QTest::qWaitForWindowExposed(viewer, kPatienceMs))
        return false;
    QApplication::setActiveWindow(viewer);
    if (!QTest::qWaitForWindowActive(viewer, kPatienceMs))
        return false;
    QApplication::processEvents();
    viewer->channelPlot()->replot();
    viewer->timeAxisPlot()->replot();
    return true;
}

inline QCPAxisRect* strip(ComtradePlotWidget* viewer, int index)
{
    return viewer->channelPlot()->axisRect(index);
}

inline QCPRange stripRange(ComtradePlotWidget* viewer, int index)
{
    return strip(viewer, index)->axis(QCPAxis::atBottom)->range();
}

inline void setViewRange(ComtradePlotWidget* viewer, double lower, double upper)
{
    strip(viewer, 0)->axis(QCPAxis::atBottom)->setRange(lower, upper);
    viewer->channelPlot()->replot();
}

// The pixel of the key in the middle of the strip's height.
inline QPoint pointAt(ComtradePlotWidget* viewer, int index, double key)
{
    QCPAxisRect* rect = strip(viewer, index);
    return QPoint(qRound(rect->axis(QCPAxis::atBottom)->coordToPixel(key)), rect->center().y());
}

inline void clickPlot(ComtradePlotWidget* viewer, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(viewer->channelPlot(), button, Qt::NoModifier, at);
    QTest::mouseRelease(viewer->channelPlot(), button, Qt::NoModifier, at);
}

// A press, a move with the button held and a release where the move ended.
inline void dragPlot(ComtradePlotWidget* viewer, const QPoint& from, const QPoint& to)
{
    QCustomPlot* plot = viewer->channelPlot();
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, plot->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, to);
}

inline QAction* toolAction(ComtradePlotWidget* viewer, const QString& text)
{
    for (QAction* action : viewer->findChild<QToolBar*>()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

inline QString itemText(QCPItemText* item)
{
    return item ? item->text() : QStringLiteral("(none)");
}

// The three cursor texts of the time axis: T1, T2, Td (in their order of creation).
inline QStringList cursorTexts(ComtradePlotWidget* viewer)
{
    QStringList texts;
    QCustomPlot* timePlot = viewer->timeAxisPlot();
    for (int i = 0; i < timePlot->itemCount(); ++i) {
        if (auto* text = qobject_cast<QCPItemText*>(timePlot->item(i)))
            texts << text->text();
    }
    return texts;
}
