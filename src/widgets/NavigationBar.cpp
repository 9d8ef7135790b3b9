/*
 * A vertical bar of tool buttons. Page buttons at the top act as one exclusive group and report
 * buttonToggled. Shortcut buttons at the bottom are not checkable and report shortcutTriggered
 * with the clicked button. An expanding filler between the two layouts keeps the groups at
 * opposite ends. Every button comes from createButton, which stores its id as a dynamic property
 * and widens the bar to fit the longest text so far.
 */
#include "NavigationBar.h"

#include <QDebug>
#include <QFontMetrics>
#include <QToolButton>
#include <QVBoxLayout>

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NavigationBar"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_pageLayout = new QVBoxLayout;
    m_shortcutLayout = new QVBoxLayout;
    auto* filler = new QWidget(this);
    filler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    filler->setStyleSheet(QStringLiteral("background-color: rgb(211, 211, 211);"));
    m_mainLayout->addLayout(m_pageLayout, 0);
    m_mainLayout->addWidget(filler);
    m_mainLayout->addLayout(m_shortcutLayout, 0);

    // The checked page button gets a coloured left border and a lighter background; a hovered
    // button turns dark grey.
    setStyleSheet(QStringLiteral("QWidget#NavigationBar {"
                                 "background-color: rgb(211, 211, 211);"
                                 "}"
                                 "#NavigationBar QToolButton {"
                                 "border-top: 2px outset transparent;"
                                 "border-bottom: 2px outset transparent;"
                                 "border-right: 4px outset transparent;"
                                 "border-left: 4px outset transparent;"
                                 "min-height: 50px;"
                                 "background-color: rgb(211, 211, 211);"
                                 "}"
                                 "#NavigationBar QToolButton:hover {"
                                 "background-color: rgb(71, 71, 71);"
                                 "}"
                                 "#NavigationBar QToolButton:checked {"
                                 "border-left: 4px outset #e60923;"
                                 "background-color: rgb(240, 240, 240);"
                                 "}"));
    setFixedWidth(m_barWidth);
}

QToolButton* NavigationBar::addButton(const QString& id, const QString& text, const QIcon& icon)
{
    QToolButton* button = createButton(id, text, icon);
    // A click toggles the checkable button first, so a click on the checked button unchecks it.
    // checkOnly then checks it again, so the signal always reports true for the clicked id.
    connect(button, &QToolButton::clicked, this, [this, id, button] {
        checkOnly(button);
        emit buttonToggled(id, button->isChecked());
    });
    m_pageLayout->addWidget(button);
    m_pageButtons.append(button);
    return button;
}

QToolButton* NavigationBar::addShortcutButton(const QString& id, const QString& text, const QIcon& icon)
{
    QToolButton* button = createButton(id, text, icon);
    button->setCheckable(false);
    // The receiver gets the button widget as well as its id.
    connect(button, &QToolButton::clicked, this, [this, id, button] { emit shortcutTriggered(id, button); });
    m_shortcutLayout->addWidget(button);
    m_shortcutButtons.append(button);
    return button;
}

void NavigationBar::selectFirst()
{
    if (m_pageButtons.isEmpty())
        return;
    QToolButton* first = m_pageButtons.first();
    first->setChecked(true);
    checkOnly(first);
    // The id is read back from the property set in createButton.
    emit buttonToggled(first->property("id").toString(), true);
}

QToolButton* NavigationBar::createButton(const QString& id, const QString& text, const QIcon& icon)
{
    auto* button = new QToolButton(this);
    button->setProperty("id", id);
    button->setText(text);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    button->setMinimumHeight(50);
    button->setIconSize(QSize(20, 20));

    // Text 90 pixels wide asks for 120. The bar grows to that when it is narrower and never
    // shrinks. The width is measured in the bar's font at the moment the button is created.
    const int width = QFontMetrics(font()).horizontalAdvance(text) + 30;
    if (width > m_barWidth) {
        m_barWidth = width;
        qDebug() << "Navigation bar width changed to" << width;
        setFixedWidth(m_barWidth);
    }
    return button;
}

void NavigationBar::checkOnly(QToolButton* button)
{
    // Every page button other than the given one is unchecked; shortcut buttons are not in this
    // list.
    for (QToolButton* b : qAsConst(m_pageButtons))
        b->setChecked(b == button);
}
