/*
 * Builds a dialog around a one-column QStandardItemModel, shown in a QListView whose rows are
 * reordered by drag and drop. Subclasses fill it with setEntries and read the user's order back
 * with entries after exec. The model and view are children of the dialog and live as long as it
 * does.
 */
#include "ReorderListDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

ReorderListDialog::ReorderListDialog(const QString& hint, const QString& okText, const QString& cancelText,
                                     QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(400, 600);

    m_model = new QStandardItemModel(this);
    m_listView = new QListView(this);
    m_listView->setModel(m_model);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    // InternalMove, together with the move drop action, lets a drag only move a row inside this
    // view, so the list keeps the same entries in a new order.
    m_listView->setDragDropMode(QAbstractItemView::InternalMove);
    m_listView->setDragEnabled(true);
    m_listView->setAcceptDrops(true);
    m_listView->setDropIndicatorShown(true);
    m_listView->setDefaultDropAction(Qt::MoveAction);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* ok = new QPushButton(QIcon(QStringLiteral(":/icon/check.png")), okText);
    auto* cancel = new QPushButton(QIcon(QStringLiteral(":/icon/close.png")), cancelText);
    ok->setMinimumWidth(80);
    cancel->setMinimumWidth(80);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* label = new QLabel(hint, this);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_listView);
    layout->addWidget(buttons);
}

void ReorderListDialog::setEntries(const QStringList& texts)
{
    // Clearing first makes a second call replace the list instead of appending to it.
    m_model->clear();
    for (const QString& text : texts) {
        auto* item = new QStandardItem(QIcon(QStringLiteral(":/icon/comtrade-sort2.png")), text);
        // Without ItemIsEditable the texts stay exactly as given, so entries returns the strings
        // setEntries received, only in the new order.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
        m_model->appendRow(item);
    }
}

QStringList ReorderListDialog::entries() const
{
    QStringList texts;
    for (int row = 0; row < m_model->rowCount(); ++row)
        texts << m_model->item(row)->text();
    return texts;
}
