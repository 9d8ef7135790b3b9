/*
 * Paints a push button in the button column, labelled from the bool in the state column of the
 * same row, and keeps the last button painted in each cell. editorEvent tests a mouse release
 * against that stored rectangle before emitting buttonClicked. paint subscribes to each model's
 * reset, and onModelReset then drops that model's stored buttons. Other columns use the base
 * delegate.
 */
#include "BoolButtonDelegate.h"

#include "ZevoResources.h"

#include <QApplication>
#include <QMouseEvent>

BoolButtonDelegate::BoolButtonDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    initZevoResources();
}

void BoolButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != kButtonColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The button offers the opposite action: a true state gives "Disable" with the close icon, and
    // a false state gives "Enable" with the check icon.
    const bool state = index.sibling(index.row(), kStateColumn).data(Qt::DisplayRole).toBool();

    QStyleOptionButton button;
    // Inset 6 pixels left and right and 1 pixel top and bottom, so a 100x24 cell gives an 88x22
    // button; this same rectangle is stored and hit-tested.
    button.rect = option.rect.adjusted(6, 1, -6, -1);
    button.text = state ? QObject::tr("Disable") : QObject::tr("Enable");
    button.icon = QIcon(state ? QStringLiteral(":/icon/close.png") : QStringLiteral(":/icon/check.png"));
    button.iconSize = QSize(16, 16);
    button.state = QStyle::State_Enabled;

    // Qt::UniqueConnection in watch keeps repeated paints from connecting the reset signal more
    // than once.
    watch(index.model());
    m_buttons.insert(index, button);
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

bool BoolButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                                     const QModelIndex& index)
{
    if (index.column() != kButtonColumn)
        return false;
    // Every event in the button column is consumed, so the base delegate never starts editing
    // there; only a release can emit.
    if (event->type() != QEvent::MouseButtonRelease)
        return true;
    const auto button = m_buttons.constFind(index);
    if (button == m_buttons.constEnd())
        return true;
    if (button->rect.contains(static_cast<QMouseEvent*>(event)->pos()))
        emit buttonClicked(index);
    return true;
}

void BoolButtonDelegate::onModelReset()
{
    // After a reset the rows may hold other links: no stored button may
    // answer a click until the cell has been painted again.
    const QObject* model = sender();
    for (auto it = m_buttons.begin(); it != m_buttons.end();) {
        if (it.key().model() == model)
            it = m_buttons.erase(it);
        else
            ++it;
    }
}

void BoolButtonDelegate::watch(const QAbstractItemModel* model) const
{
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, &BoolButtonDelegate::onModelReset,
                Qt::UniqueConnection);
}
