/*
 * Declares Status and StatusGroup, copyable values with a getter and setter per field and no
 * checks; their texts are built in Status.cpp.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One binary state: a binary input or a link.
class Status
{
public:
    Status() = default;
    Status(const QString& desc, bool value, int ioa, const QDateTime& time);

    QString desc() const { return m_desc; }
    void setDesc(const QString& desc) { m_desc = desc; }
    bool value() const { return m_value; }
    void setValue(bool value) { m_value = value; }
    int ioa() const { return m_ioa; }
    void setIoa(int ioa) { m_ioa = ioa; }
    QDateTime time() const { return m_time; }
    void setTime(const QDateTime& time) { m_time = time; }

    QString toString() const;

private:
    QString m_desc;
    // A default Status is off, with ioa 0 and a null time.
    bool m_value = false;
    int m_ioa = 0;
    QDateTime m_time;
};

// A described list of states in append order. items returns a copy, so edits go through setItems
// or append.
class StatusGroup
{
public:
    StatusGroup() = default;
    StatusGroup(const QString& desc, const QList<Status>& items);

    QString desc() const { return m_desc; }
    void setDesc(const QString& desc) { m_desc = desc; }
    QList<Status> items() const { return m_items; }
    void setItems(const QList<Status>& items) { m_items = items; }
    void append(const Status& item) { m_items.append(item); }

    QString toString() const;

private:
    QString m_desc;
    QList<Status> m_items;
};
