#pragma once

#include <QStyledItemDelegate>

// Draws an "Upload" button in each cell of its column and reports a click
// with the row.
class UploadButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit UploadButtonDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void uploadClicked(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};
