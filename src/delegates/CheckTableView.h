#pragma once

#include <QTableView>

class QAction;

// A table of check cells painted by IconCheckDelegate, with "Check"
// (Ctrl+E) and "Uncheck" (Ctrl+U) for the selected cells in its context
// menu. Cells change only by those actions and by double-clicks.
class CheckTableView : public QTableView
{
    Q_OBJECT
public:
    explicit CheckTableView(QWidget* parent = nullptr);

    // Does not take ownership of the model. Every call adds a new delegate.
    void setModel(QAbstractItemModel* model, int stripeMode);

public slots:
    void checkSelected(bool checked);
    void showContextMenu(const QPoint& pos);

private:
    // Without a stripe mode the cells would get no IconCheckDelegate.
    using QTableView::setModel;

    QAction* m_checkAction = nullptr;
    QAction* m_uncheckAction = nullptr;
    QAbstractItemModel* m_checkModel = nullptr;
};
