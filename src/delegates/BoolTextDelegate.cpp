/*
 * Paints a bool cell as the style's item panel (background and selection), then an optional icon
 * in the left 16 pixels, then one of the two stored texts.
 */
#include "BoolTextDelegate.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int kIconWidth = 16;
constexpr int kTextIndent = 19;

} // namespace

BoolTextDelegate::BoolTextDelegate(const QString& trueText, const QString& falseText, const QIcon& trueIcon,
                                   const QIcon& falseIcon, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_trueText(trueText)
    , m_falseText(falseText)
    , m_trueIcon(trueIcon)
    , m_falseIcon(falseIcon)
{
}

void BoolTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // An index without a model counts as false.
    const bool state = index.model() && index.data(Qt::DisplayRole).toBool();
    const QString& text = state ? m_trueText : m_falseText;
    const QIcon& icon = state ? m_trueIcon : m_falseIcon;

    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    QStyle* style = panel.widget ? panel.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, panel.widget);

    const QRect cell = option.rect;
    const QRect iconRect(cell.left(), cell.top(), kIconWidth, cell.height());
    // The text starts 19 pixels in, 3 past the icon strip, and runs to the cell's bottom-right
    // corner.
    const QRect textRect(QPoint(cell.left() + kTextIndent, cell.top()), cell.bottomRight());
    if (!icon.isNull())
        icon.paint(painter, iconRect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);

    // Save and restore keep the pen change from affecting later painting by the view.
    painter->save();
    painter->setPen(panel.palette.color(QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}
