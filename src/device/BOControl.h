/*
 * Declares a binary output command record and a group of them. The record holds a description and
 * two integers, obj and val, both zero by default. The group holds a description and a list of
 * such records.
 */
#pragma once

#include <QList>
#include <QString>

// A binary output command record; kept beside the other records.
class BOControl
{
public:
    BOControl() = default;
    BOControl(const QString& desc, int obj, int val);

    QString desc() const { return m_desc; }
    void setDesc(const QString& desc) { m_desc = desc; }
    int obj() const { return m_obj; }
    void setObj(int obj) { m_obj = obj; }
    int val() const { return m_val; }
    void setVal(int val) { m_val = val; }

    QString toString() const;

private:
    QString m_desc;
    int m_obj = 0;
    int m_val = 0;
};

class BOControlGroup
{
public:
    BOControlGroup() = default;
    BOControlGroup(const QString& desc, const QList<BOControl>& items);

    QString desc() const { return m_desc; }
    void setDesc(const QString& desc) { m_desc = desc; }
    // The list comes back by value, so changing the result leaves the group as it was; only
    // setItems and append change it.
    QList<BOControl> items() const { return m_items; }
    void setItems(const QList<BOControl>& items) { m_items = items; }
    void append(const BOControl& item) { m_items.append(item); }

    QString toString() const;

private:
    QString m_desc;
    QList<BOControl> m_items;
};
