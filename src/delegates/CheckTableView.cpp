/*
 * Shows check cells whose flag lives in Qt::UserRole. setModel installs an IconCheckDelegate with
 * the given stripe mode. The Check and Uncheck actions, reached by shortcut or by the custom
 * context menu, call checkSelected to write true or false into every selected cell.
 */
#include "CheckTableView.h"

#include "IconCheckDelegate.h"
#include "ZevoResources.h"

#include <QAction>
#include <QMenu>

CheckTableView::CheckTableView(QWidget* parent)
    : QTableView(parent)
{
    initZevoResources();
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(false);

    m_checkAction = new QAction(QIcon(QStringLiteral(":/icon/checked.png")), tr("Check"), this);
    m_uncheckAction = new QAction(QIcon(QStringLiteral(":/icon/uncheck.png")), tr("Uncheck"), this);
    m_checkAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    m_uncheckAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    // Adding the actions to the widget makes their shortcuts work while the view has focus, not
    // only while the menu is open.
    addAction(m_checkAction);
    addAction(m_uncheckAction);
    // With no edit triggers, only the delegate's double-click and these actions change a cell.
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(this, &QWidget::customContextMenuRequested, this, &CheckTableView::showContextMenu);
    connect(m_checkAction, &QAction::triggered, this, [this] { checkSelected(true); });
    connect(m_uncheckAction, &QAction::triggered, this, [this] { checkSelected(false); });
}

void CheckTableView::setModel(QAbstractItemModel* model, int stripeMode)
{
    m_checkModel = model;
    QTableView::setModel(model);
    // The delegate is parented to the view, so it lives as long as the view does.
    auto* delegate = new IconCheckDelegate(this);
    delegate->setMode(stripeMode);
    setItemDelegate(delegate);
}

void CheckTableView::checkSelected(bool checked)
{
    if (!m_checkModel || !selectionModel())
        return;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Every selected cell is written, checkable or not; whether the write takes effect is up to
    // the model's setData.
    for (const QModelIndex& index : selected)
        m_checkModel->setData(index, checked, Qt::UserRole);
}

void CheckTableView::showContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    menu.addAction(m_checkAction);
    menu.addAction(m_uncheckAction);
    // customContextMenuRequested gives the position in viewport coordinates, hence the mapping;
    // exec blocks until the menu closes.
    menu.exec(viewport()->mapToGlobal(pos));
}
