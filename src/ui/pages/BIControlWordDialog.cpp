/*
 * Builds the BI control word dialog: a CheckTableView above the OK and Cancel buttons made by
 * controlWordButtons. setConnection and setModel only store what they are given, and the model
 * goes straight to the view.
 */
#include "BIControlWordDialog.h"

#include "CheckTableView.h"
#include "CommonControlWordDialog.h"
#include "ZevoResources.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

BIControlWordDialog::BIControlWordDialog(QWidget* parent)
    : QDialog(parent)
{
    initZevoResources();
    setupUI();
}

void BIControlWordDialog::setupUI()
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/word-bi.png")));
    setWindowTitle(tr("BI Control Word"));
    // Removes the title bar help button and leaves the other window flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    tableView = new CheckTableView(this);
    layout->addWidget(tableView);
    layout->addWidget(controlWordButtons(this, tr("OK"), tr("Cancel")));
}

void BIControlWordDialog::setConnection(ConnectionManager* manager, const QString& connectionId,
                                        IEC103MessageDispatcher* engine)
{
    // A null manager or engine leaves all three earlier values in place.
    if (!manager || !engine)
        return;
    connectionManager = manager;
    this->connectionId = connectionId;
    dispatcher = engine;
}

void BIControlWordDialog::setModel(QAbstractItemModel* model)
{
    this->model = model;
    tableView->setModel(model, 1);
}
