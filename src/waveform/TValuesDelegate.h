#pragma once

#include "ComtradeAnalysis.h"

#include <QList>
#include <QStyledItemDelegate>

// Paints the per-kind value map of a cell (Qt::UserRole) as up to three
// name and value lines in a fixed-pitch font, in the order of its kinds.
class TValuesDelegate : public QStyledItemDelegate
{
public:
    explicit TValuesDelegate(QObject* parent = nullptr);

    void setValueKinds(const QList<ComtradeValueKind>& kinds) { valueKinds = kinds; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QList<ComtradeValueKind> valueKinds;
};
