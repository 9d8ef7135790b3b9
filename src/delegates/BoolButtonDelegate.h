#pragma once

#include <QMap>
#include <QModelIndex>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

// Draws a button in column 2 of the links table that offers the opposite
// of the state in column 1 ("Disable" for an enabled link), and reports a
// click on it.
class BoolButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kButtonColumn = 2;
    static constexpr int kStateColumn = 1;

    explicit BoolButtonDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void buttonClicked(QModelIndex index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private slots:
    void onModelReset();

private:
    void watch(const QAbstractItemModel* model) const;

    // The button last painted in each cell; a release is tested against it.
    mutable QMap<QModelIndex, QStyleOptionButton> m_buttons;
};
