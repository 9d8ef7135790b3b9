#pragma once

#include <QAbstractItemModel>
#include <QListView>
#include <QMimeData>

#include <memory>

// Moves entry from before entry to (the row count: to the end) as a drop
// of the list's internal move does: the dragged entry's data is dropped
// between entries, then the source row is removed. False when the model
// refuses the drop.
inline bool dropEntry(QListView* list, int from, int to)
{
    QAbstractItemModel* model = list->model();
    const std::unique_ptr<QMimeData> data(model->mimeData({model->index(from, 0)}));
    if (!data || !model->canDropMimeData(data.get(), Qt::MoveAction, to, 0, QModelIndex())
        || !model->dropMimeData(data.get(), Qt::MoveAction, to, 0, QModelIndex()))
        return false;
    return model->removeRow(to <= from ? from + 1 : from);
}
