#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QObject;
class QStandardItemModel;

// A named list of (value, name) pairs.
class EnumList
{
public:
    EnumList() = default;
    explicit EnumList(const QString& name);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QList<QPair<int, QString>> items() const { return m_items; }

    void add(int value, const QString& name);
    // The first entry's name for the value; empty when there is none.
    QString nameOf(int value) const;
    // The first entry's value for the name; -1 when there is none.
    int valueOf(const QString& name) const;

    // A new model, owned by the caller (or the parent): one item per pair,
    // the name as its text and the value under Qt::UserRole.
    QStandardItemModel* toModel(QObject* parent = nullptr) const;

private:
    QString m_name;
    QList<QPair<int, QString>> m_items;
};
