/*
 * Paints check cells from two roles: Qt::UserRole holds the checked flag and Qt::UserRole + 1
 * whether the cell can be checked. Each cell gets a grey or white stripe, then the highlight when
 * selected. It then shows a centred 16x16 check icon, a cross, or nothing. editorEvent toggles the
 * flag on a double-click of a checkable cell.
 */
#include "IconCheckDelegate.h"

#include "ZevoResources.h"

#include <QEvent>
#include <QPainter>

namespace {

const QColor kStripeGrey(230, 230, 230);
const QSize kIconSize(16, 16);

} // namespace

IconCheckDelegate::IconCheckDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    initZevoResources();
    m_checkIcon = QIcon(QStringLiteral(":/icon/check.png"));
}

void IconCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();

    // A mode other than 0 or 1 leaves band 0, which gives every cell the grey stripe.
    int band = 0;
    if (m_mode == 0)
        band = index.row();
    else if (m_mode == 1 && index.model())
        band = index.model()->columnCount(index.parent()) - index.column() - 1;
    // Bands of four are grey, white, grey and so on: rows 0-3 are grey and rows 4-7 white. In mode
    // 1 with 10 columns, column 9 gets band 0 (grey) and column 5 gets band 4 (white).
    painter->fillRect(option.rect, (band / 4) % 2 != 0 ? QColor(Qt::white) : kStripeGrey);

    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));

    const QRect iconRect = QStyle::alignedRect(option.direction, Qt::AlignCenter, kIconSize, option.rect);
    // A checkable but unchecked cell shows only its stripe or highlight.
    if (index.data(Qt::UserRole + 1).toBool()) {
        if (index.data(Qt::UserRole).toBool() && !m_checkIcon.isNull())
            m_checkIcon.paint(painter, iconRect, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal,
                              QIcon::Off);
    } else {
        QIcon(QStringLiteral(":/icon/close.png")).paint(painter, iconRect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }

    painter->restore();
}

bool IconCheckDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem&,
                                    const QModelIndex& index)
{
    // Returning false for every other event leaves it to the base delegate.
    if (event->type() != QEvent::MouseButtonDblClick || !model || !index.data(Qt::UserRole + 1).toBool())
        return false;
    return model->setData(index, !index.data(Qt::UserRole).toBool(), Qt::UserRole);
}
