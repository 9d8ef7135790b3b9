#pragma once

#include "HexText.h"
#include "RelayBench.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QObject>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QWidget>

// What the page tests share: the frames the relay received as hex texts,
// a tab switched by a click on its tab, buttons found by object name, and
// a receiver for the folder a page opens.

inline QStringList hexFrames(const QList<QByteArray>& frames)
{
    QStringList texts;
    for (const QByteArray& frame : frames)
        texts << hexText(frame);
    return texts;
}

// The requests as hex texts once count of them have come.
inline QStringList waitForRequests(RelayBench& bench, int count, int timeoutMs = 5000)
{
    bench.peer.waitForReceived(count, timeoutMs);
    return hexFrames(bench.requests());
}

inline void clickTab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

template <class Button = QAbstractButton>
Button* buttonIn(QWidget* scope, const char* name)
{
    return scope->findChild<Button*>(QLatin1String(name));
}

// Types the text as key presses; a letter no key of QTest names (Cyrillic,
// Chinese) comes as the text of a key event, as an input method sends it.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Takes the "file" URLs QDesktopServices is asked to open, so no file
// manager starts.
class FolderCatcher : public QObject
{
    Q_OBJECT
public:
    FolderCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl"); }
    ~FolderCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl& url) { opened << url; }
};
