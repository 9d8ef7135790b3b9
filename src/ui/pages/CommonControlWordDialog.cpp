/*
 * Shows a CheckTableView above an OK/Cancel box in a dialog. setModel passes the caller's model,
 * with its stripe mode, straight to the view, and the free controlWordButtons builds the button
 * box wired to the dialog's accept and reject.
 */
#include "CommonControlWordDialog.h"

#include "CheckTableView.h"
#include "ZevoResources.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

QDialogButtonBox* controlWordButtons(QDialog* dialog, const QString& okText, const QString& cancelText)
{
    auto* buttons = new QDialogButtonBox(dialog);
    auto* ok = new QPushButton(QIcon(QStringLiteral(":/icon/check.png")), okText);
    auto* cancel = new QPushButton(QIcon(QStringLiteral(":/icon/close.png")), cancelText);
    ok->setMinimumWidth(80);
    cancel->setMinimumWidth(80);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    // Once wired, the dialog's exec result tells the caller whether OK was pressed.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

CommonControlWordDialog::CommonControlWordDialog(QWidget* parent)
    : QDialog(parent)
{
    initZevoResources();
    setupUI();
}

void CommonControlWordDialog::setupUI()
{
    // Drops the title-bar help button, which has no handler here.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    tableView = new CheckTableView(this);
    layout->addWidget(tableView);
    layout->addWidget(controlWordButtons(this, tr("OK"), tr("Cancel")));
}

void CommonControlWordDialog::setModel(QAbstractItemModel* model, int stripeMode)
{
    // The pointer is only kept, never deleted. The model must outlive the dialog or be replaced
    // first.
    this->model = model;
    tableView->setModel(model, stripeMode);
}
