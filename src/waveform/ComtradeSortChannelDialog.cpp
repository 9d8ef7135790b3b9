/*
 * Sets only the hint, title and icon of the reorder list; its entries come from setChannels.
 */
#include "ComtradeSortChannelDialog.h"

#include <QIcon>

ComtradeSortChannelDialog::ComtradeSortChannelDialog(QWidget* parent)
    : ReorderListDialog(tr("Drag to reorder channels."), tr("OK"), tr("Cancel"), parent)
{
    setWindowTitle(tr("Reorder the channels"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/comtrade-sort.png")));
}
