#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Draws a bool (Qt::UserRole) as a round LED on stripes of four rows
// (mode 0) or of four columns counted from the right (mode 1); a
// double-click offers both states in a combo box. Its parent must be the
// QTableView it is installed on.
class LEDDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit LEDDelegate(QObject* parent = nullptr);

    void setOnColor(const QColor& color, const QString& text);
    void setOffText(const QString& text) { m_offText = text; }
    void setMode(int mode) { m_mode = mode; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QColor m_onColor{Qt::green};
    QString m_onText;
    QString m_offText;
    int m_mode = 0;
};
