/*
 * Paints a push button labelled Upload in every cell it serves, inset four pixels from each edge
 * and drawn the same whatever the model holds. A mouse release in the cell becomes uploadClicked
 * with the cell's row.
 */
#include "UploadButtonDelegate.h"

#include <QApplication>
#include <QMouseEvent>

UploadButtonDelegate::UploadButtonDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void UploadButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    QStyleOptionButton button;
    button.rect = option.rect.adjusted(4, 4, -4, -4);
    button.text = QObject::tr("Upload");
    button.state = QStyle::State_Enabled;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

bool UploadButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    // The cast is reached only after the type check proves a mouse event. The test uses the whole
    // cell, so a release in the margin around the drawn button also emits.
    if (event->type() != QEvent::MouseButtonRelease
        || !option.rect.contains(static_cast<QMouseEvent*>(event)->pos()))
        return false;
    emit uploadClicked(index.row());
    return true;
}
