/*
 * Paints a bool in Qt::UserRole as a filled circle, in the on colour or red, over a stripe or the
 * selection highlight. A double-click opens a combo box popup over the cell listing the on and off
 * texts. Choosing an item writes its bool back through setData and schedules the combo box for
 * deletion.
 */
#include "LEDDelegate.h"

#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

namespace {

const QColor kStripeGrey(230, 230, 230);

} // namespace

LEDDelegate::LEDDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_onText(tr("Green"))
    , m_offText(tr("Red"))
{
}

void LEDDelegate::setOnColor(const QColor& color, const QString& text)
{
    m_onColor = color;
    m_onText = text;
}

void LEDDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);

    QColor background;
    if (option.state & QStyle::State_Selected) {
        background = option.palette.color(QPalette::Highlight);
    } else {
        int band = 0;
        if (m_mode == 0)
            band = index.row();
        else if (m_mode == 1 && index.model())
            band = index.model()->columnCount(index.parent()) - index.column() - 1;
        // For the non-negative bands computed above, bit 4 tests the same as (band / 4) % 2: rows
        // 0-3 are grey and rows 4-7 white.
        background = (band & 4) ? QColor(Qt::white) : kStripeGrey;
    }
    painter->fillRect(option.rect, background);

    const bool on = index.model() && index.data(Qt::UserRole).toBool();
    // The off colour is always red; only the on colour and the two texts can be set.
    painter->setBrush(on ? m_onColor : QColor(Qt::red));
    painter->setPen(Qt::NoPen);
    // The diameter is 60% of the shorter side, so a 30x20 cell gives a 12-pixel circle centred in
    // the cell.
    const int diameter = int(qMin(option.rect.width(), option.rect.height()) * 0.6);
    const QPoint centre = option.rect.center();
    painter->drawEllipse(QRect(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter));

    painter->restore();
}

bool LEDDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                              const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    // Without a QTableView parent there is no viewport to place the combo box on, so the
    // double-click is not consumed.
    auto* table = qobject_cast<QTableView*>(parent());
    if (!table)
        return false;

    auto* comboBox = new QComboBox(table->viewport());
    comboBox->addItem(m_onText, true);
    comboBox->addItem(m_offText, false);
    // Item 0 is the on state and item 1 the off state, matching the data added just above.
    comboBox->setCurrentIndex(index.data(Qt::UserRole).toBool() ? 0 : 1);
    comboBox->setStyleSheet(QStringLiteral("QComboBox { background-color: white; }"));
    // option.rect is in viewport coordinates, which is where the combo box is parented.
    comboBox->setGeometry(option.rect);

    // The popup runs while the model may change under it: hold the cell
    // by a persistent index and write only while it still exists.
    const QPersistentModelIndex cell(index);
    const QPointer<QAbstractItemModel> target(model);
    // activated fires only on a user choice, not on the setCurrentIndex above, so presetting the
    // item writes nothing.
    connect(comboBox, QOverload<int>::of(&QComboBox::activated), comboBox, [comboBox, cell, target](int item) {
        if (target && cell.isValid())
            target->setData(cell, comboBox->itemData(item).toBool(), Qt::UserRole);
        // deleteLater is used because the combo box is still emitting the signal this handler runs
        // in.
        comboBox->deleteLater();
    });
    // Only the popup is shown: a popup closed without a choice leaves the
    // combo box hidden over the cell.
    comboBox->showPopup();
    return true;
}
