#pragma once

#include "ComtradeAnalysis.h"
#include "ReorderListDialog.h"

#include <QList>
#include <QMap>

// "Comtrade Settings": the order in which the channel table shows the value
// kinds. Always opens with the 13 kinds in numeric order.
class ComtradeSettingsDialog : public ReorderListDialog
{
    Q_OBJECT
public:
    explicit ComtradeSettingsDialog(QWidget* parent = nullptr);

    // The kinds in the list's current order.
    QList<ComtradeValueKind> valueKinds() const;

private:
    QList<ComtradeValueKind> kinds;
    QMap<QString, ComtradeValueKind> kindsByName;
};
