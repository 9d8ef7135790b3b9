#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

// Shows a bool cell as one of two texts, each with an optional icon in the
// cell's left 16 pixels.
class BoolTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    BoolTextDelegate(const QString& trueText, const QString& falseText, const QIcon& trueIcon = QIcon(),
                     const QIcon& falseIcon = QIcon(), QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QString m_trueText;
    QString m_falseText;
    QIcon m_trueIcon;
    QIcon m_falseIcon;
};
