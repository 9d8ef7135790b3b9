#pragma once

#include <QAbstractTableModel>
#include <QRegularExpression>
#include <QStringList>

// The binary-input names with a new name for each, which the user edits;
// a changed new name is yellow, one the device would refuse red.
class DescRenameModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 10;

    explicit DescRenameModel(QObject* parent = nullptr);

    // Names and new names both become the list, so no row is marked.
    void setNames(const QStringList& names);
    void clear();
    QStringList newNames() const { return m_newNames; }

    // Checks the new names in row order up to the first that fails: one
    // longer than kMaxNameLength sets *tooLong to true, one with another
    // character (or empty) sets it to false. True when all pass; *tooLong
    // is then left as it was.
    bool validateNewNames(bool* tooLong) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList m_names;
    QStringList m_newNames; // always as many as m_names
    QRegularExpression m_nameRule;
};
