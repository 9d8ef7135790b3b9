#pragma once

#include "ReorderListDialog.h"

// "Reorder the channels": the row order of the channel table and strips.
class ComtradeSortChannelDialog : public ReorderListDialog
{
    Q_OBJECT
public:
    explicit ComtradeSortChannelDialog(QWidget* parent = nullptr);

    void setChannels(const QStringList& channels) { setEntries(channels); }
    // The channels in the list's current order.
    QStringList channels() const { return entries(); }
};
