#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

// The vertical bar at the left of the main window: checkable page buttons
// from the top, one of them checked at a time, and plain shortcut buttons
// at the bottom. Each button carries its id as the dynamic property "id".
// The bar is as wide as its widest text plus 30, at least 120.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    QToolButton* addButton(const QString& id, const QString& text, const QIcon& icon);
    QToolButton* addShortcutButton(const QString& id, const QString& text, const QIcon& icon);
    void selectFirst();

    int barWidth() const { return m_barWidth; }
    QList<QToolButton*> pageButtons() const { return m_pageButtons; }
    QList<QToolButton*> shortcutButtons() const { return m_shortcutButtons; }

signals:
    void buttonToggled(const QString& id, bool isChecked);
    void shortcutTriggered(const QString& id, QToolButton* button);

private:
    QToolButton* createButton(const QString& id, const QString& text, const QIcon& icon);
    void checkOnly(QToolButton* button);

    QVBoxLayout* m_mainLayout = nullptr;
    QVBoxLayout* m_pageLayout = nullptr;
    QVBoxLayout* m_shortcutLayout = nullptr;
    QList<QToolButton*> m_pageButtons;
    QList<QToolButton*> m_shortcutButtons;
    int m_barWidth = 120;
};
