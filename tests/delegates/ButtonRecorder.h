#pragma once

#include <QList>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionButton>

// Paints as the style it wraps and keeps every push button drawn through
// it, in device coordinates. Installed as the application's style, it
// shows what the delegates asked the style to draw, and where.
class ButtonRecorder : public QProxyStyle
{
public:
    struct Button
    {
        QRect rect;
        QString text;
        QStyle::State state;
        bool hasIcon;
        QSize iconSize;
        bool hasWidget;
    };

    explicit ButtonRecorder(const QString& key)
        : QProxyStyle(key)
    {
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_PushButton) {
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
                buttons.append({painter->transform().mapRect(button->rect), button->text, button->state,
                                !button->icon.isNull(), button->iconSize, widget != nullptr});
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable QList<Button> buttons;
};
