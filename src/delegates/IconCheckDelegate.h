#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

// Paints a check cell of CheckTableModel or ExclusiveCheckTableModel: a
// band of four rows (mode 0) or of four columns counted from the right
// (mode 1) in grey or white, the check icon when checked, and a cross where
// the cell cannot be checked. A double-click toggles a checkable cell.
class IconCheckDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit IconCheckDelegate(QObject* parent = nullptr);

    void setMode(int mode) { m_mode = mode; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QIcon m_checkIcon;
    int m_mode = 0;
};
