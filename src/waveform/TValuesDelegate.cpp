/*
 * Draws a table cell whose Qt::UserRole data maps kind names to values. The first three kinds of
 * valueKinds found in the map become aligned rows, with names on the left and values on the right.
 * Cells without such a map are drawn by the base delegate.
 */
#include "TValuesDelegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVector>

#include <utility>

namespace {
constexpr int kMaxLines = 3;
constexpr int kLineSpacing = 4;
} // namespace

TValuesDelegate::TValuesDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void TValuesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A null model, or a role that does not hold a map, gives an empty map and the default
    // painting.
    const QVariantMap values = index.model() ? index.data(Qt::UserRole).toMap() : QVariantMap();
    if (values.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    painter->save();
    painter->setClipRect(option.rect);
    QFont font = option.font;
    font.setFamily(QStringLiteral("Courier New"));
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height() + kLineSpacing;

    QVector<std::pair<QString, QString>> lines;
    int nameWidth = 0;
    for (const ComtradeValueKind kind : valueKinds) {
        const QString name = valueKindName(kind);
        const auto found = values.constFind(name);
        if (found == values.constEnd())
            continue;
        lines.append({name, found.value().toString()});
        nameWidth = qMax(nameWidth, metrics.horizontalAdvance(name));
        if (lines.size() == kMaxLines)
            break;
    }

    const QRect& cell = option.rect;
    // Rows are centred vertically: with a 60-pixel cell, a 20-pixel line height and two rows, y0
    // is top + (60 - 40) / 2 = top + 10.
    const int y0 = cell.top() + (cell.height() - lineHeight * lines.size()) / 2;
    for (int i = 0; i < lines.size(); ++i) {
        const int top = y0 + i * lineHeight;
        const QRect nameRect(cell.left() + 2, top, nameWidth, lineHeight);
        // The value box starts one pixel past the widest name and ends 3 pixels inside the right
        // edge, so values line up on the right whatever the name lengths.
        const QRect valueRect(QPoint(cell.left() + 2 + nameWidth + 1, top), QPoint(cell.right() - 3, top + lineHeight - 1));
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, lines.at(i).first);
        painter->drawText(valueRect, Qt::AlignRight | Qt::AlignVCenter, lines.at(i).second);
    }
    painter->restore();
}

QSize TValuesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), QFontMetrics(option.font).height() * kMaxLines);
}
