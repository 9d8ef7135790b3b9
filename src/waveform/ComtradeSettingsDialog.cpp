/*
 * Fills the reorder list with the name of each kind from allValueKinds, and maps the names back to
 * kinds when the order is read.
 */
#include "ComtradeSettingsDialog.h"

#include <QIcon>

ComtradeSettingsDialog::ComtradeSettingsDialog(QWidget* parent)
    : ReorderListDialog(tr("Drag to reorder values."), tr("OK"), tr("Cancel"), parent)
{
    setWindowTitle(tr("Comtrade Settings"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/comtrade-setting.png")));
    kinds = allValueKinds();
    QStringList names;
    for (const ComtradeValueKind kind : qAsConst(kinds)) {
        kindsByName.insert(valueKindName(kind), kind);
        names << valueKindName(kind);
    }
    setEntries(names);
}

QList<ComtradeValueKind> ComtradeSettingsDialog::valueKinds() const
{
    QList<ComtradeValueKind> order;
    // Each entry name maps back through kindsByName; a name not found there reads as ValueKindRms.
    for (const QString& name : entries())
        order << kindsByName.value(name, ValueKindRms);
    return order;
}
