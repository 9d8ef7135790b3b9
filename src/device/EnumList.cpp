/*
 * Keeps pairs in insertion order without checking for duplicates. Lookups scan linearly and stop
 * at the first match, so with (1, "A") and (2, "A") added, valueOf("A") gives 1.
 */
#include "EnumList.h"

#include <QStandardItemModel>

EnumList::EnumList(const QString& name)
    : m_name(name)
{
}

void EnumList::add(int value, const QString& name)
{
    m_items.append(qMakePair(value, name));
}

QString EnumList::nameOf(int value) const
{
    for (const auto& item : m_items) {
        if (item.first == value)
            return item.second;
    }
    return {};
}

int EnumList::valueOf(const QString& name) const
{
    for (const auto& item : m_items) {
        if (item.second == name)
            return item.first;
    }
    return -1;
}

// Rows follow insertion order, duplicates included, so a row's position matches its index in
// items().
QStandardItemModel* EnumList::toModel(QObject* parent) const
{
    auto* model = new QStandardItemModel(parent);
    for (const auto& item : m_items) {
        auto* entry = new QStandardItem(item.second);
        entry->setData(item.first, Qt::UserRole);
        model->appendRow(entry);
    }
    return model;
}
