#pragma once

#include "Report.h"

#include <QAbstractTableModel>

// One page of reports of one report type; the columns depend on the type.
// Read only.
class ReportGroupModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Reports per page: the rows of page n are numbered from (n - 1) * 100 + 1.
    static constexpr int kPageSize = 100;

    explicit ReportGroupModel(Report::ReportType type, QObject* parent = nullptr);

    Report::ReportType type() const { return m_type; }
    int page() const { return m_page; }

    // page: the 1-based number of the report page the group is.
    void setGroup(const ReportGroup& group, int page);
    // Empties the records; description, page and type stay.
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    enum class Field { Name, Status, AbsoluteTime, RelativeTime, ActionValue, Phase };

    QList<Field> fields() const;
    QString fieldTitle(Field field) const;
    static QVariant fieldValue(const Report& report, Field field);

    ReportGroup m_group;
    int m_page = 1;
    Report::ReportType m_type;
};
