/*
 * Declares Report and ReportGroup, plain copyable values with one getter and setter per field and
 * no checks, so any combination of values can be stored; their text forms are built in Report.cpp.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One event report of the device.
class Report
{
public:
    // Also the entry number of the report page request.
    enum ReportType {
        Trip = 1,
        Supervision = 2,
        Soe = 3,
        Operation = 4,
    };

    Report() = default;
    Report(const QString& desc, ReportType type, int ioa, const QDateTime& absTime, float relTime, double val,
           bool occurred, const QString& phase, const QString& unit);

    QString desc() const { return m_desc; }
    void setDesc(const QString& desc) { m_desc = desc; }
    ReportType type() const { return m_type; }
    void setType(ReportType type) { m_type = type; }
    int ioa() const { return m_ioa; }
    void setIoa(int ioa) { m_ioa = ioa; }
    // A default Report has a null date-time, which toString prints as empty text.
    QDateTime absTime() const { return m_absTime; }
    void setAbsTime(const QDateTime& absTime) { m_absTime = absTime; }
    // In milliseconds, the unit toString appends.
    float relTime() const { return m_relTime; }
    void setRelTime(float relTime) { m_relTime = relTime; }
    double val() const { return m_val; }
    void setVal(double val) { m_val = val; }
    // true: the event occurred; false: it disappeared.
    bool occurred() const { return m_occurred; }
    void setOccurred(bool occurred) { m_occurred = occurred; }
    // Phase and unit are free text, printed as they stand.
    QString phase() const { return m_phase; }
    void setPhase(const QString& phase) { m_phase = phase; }
    QString unit() const { return m_unit; }
    void setUnit(const QString& unit) { m_unit = unit; }

    QString toString() const;

private:
    QString m_desc;
    ReportType m_type = Trip; // every creator sets its own
    int m_ioa = 0;
    QDateTime m_absTime;
    float m_relTime = 0.0f;
    double m_val = 0.0;
    // A default Report counts as an occurred event.
    bool m_occurred = true;
    QString m_phase;
    QString m_unit;
};

// A described list of reports kept in append order. items returns a copy, so changes go through
// setItems or append.
class ReportGroup
{
public:
    ReportGroup() = default;
    ReportGroup(const QString& desc, const QList<Report>& items);

    QString desc() const { return m_desc; }
    void setDesc(const QString& desc) { m_desc = desc; }
    QList<Report> items() const { return m_items; }
    void setItems(const QList<Report>& items) { m_items = items; }
    void append(const Report& item) { m_items.append(item); }

    QString toString() const;

private:
    QString m_desc;
    QList<Report> m_items;
};
