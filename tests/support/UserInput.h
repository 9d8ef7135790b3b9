#pragma once

#include "Patience.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// A double-click as the platform delivers it: press, release, then the
// second press arriving as a double-click event, and its release.
// QTest::mouseDClick alone sends only the double-click event, which item
// views take for a first press.
inline void doubleClick(QWidget* widget, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(widget, button, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, button, Qt::NoModifier, pos);
    QTest::mouseDClick(widget, button, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, button, Qt::NoModifier, pos);
}

// The user switches to another window: it becomes the active one, and the
// window left behind, still shown, is painted as inactive.
inline bool switchToWindow(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window, kPatienceMs);
}
