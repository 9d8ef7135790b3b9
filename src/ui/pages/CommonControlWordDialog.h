#pragma once

#include <QDialog>

class CheckTableView;
class QAbstractItemModel;
class QDialogButtonBox;

// The matrix of every control-word kind but BI; the caller gives it its
// icon and title.
class CommonControlWordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CommonControlWordDialog(QWidget* parent = nullptr);

    // Not owned. stripeMode 0: stripes of four rows; 1: of four columns.
    void setModel(QAbstractItemModel* model, int stripeMode);
    CheckTableView* view() const { return tableView; }

private:
    void setupUI();

    CheckTableView* tableView = nullptr;
    QAbstractItemModel* model = nullptr;
};

// The OK and Cancel buttons of both control-word dialogs, wired to the
// dialog's accept and reject.
QDialogButtonBox* controlWordButtons(QDialog* dialog, const QString& okText, const QString& cancelText);
