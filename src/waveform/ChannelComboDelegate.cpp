/*
 * A column delegate that edits a cell with a combo box of the channel names given at construction.
 * It preselects the cell's current text, and on commit it reports the row and the chosen name
 * before it writes the name into the model.
 */
#include "ChannelComboDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>

ChannelComboDelegate::ChannelComboDelegate(const QStringList& channelNames, QObject* parent)
    : QStyledItemDelegate(parent)
    , channelNames(channelNames)
{
}

QWidget* ChannelComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    // The popup list is at least 200 pixels wide, however narrow the cell is.
    combo->view()->setMinimumWidth(200);
    combo->addItems(channelNames);
    return combo;
}

void ChannelComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    const int found = combo->findText(index.data(Qt::DisplayRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A text that isn't among the names leaves the combo on its first item.
    if (found >= 0)
        combo->setCurrentIndex(found);
}

void ChannelComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    const QString text = combo->currentText();
    // ComtradeModel has no setData of its own, so the write below is refused and the row changes
    // only through this signal.
    emit channelNameChanged(index.row(), text);
    model->setData(index, text, Qt::EditRole);
}
