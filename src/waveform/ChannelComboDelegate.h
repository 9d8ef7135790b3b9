#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// Editor of the "Channel" column: a combo of the record's channels. A commit
// only reports the choice; the viewer puts the channel into the row.
class ChannelComboDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ChannelComboDelegate(const QStringList& channelNames, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void channelNameChanged(int row, const QString& newChannel) const;

private:
    QStringList channelNames;
};
