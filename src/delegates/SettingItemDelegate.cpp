/*
 * Chooses an editor for the new-value column from the Setting in each row's Qt::UserRole. Enums
 * get a combo box of "value:label" options, or a spin box when the range is too long. Integers get
 * a QSpinBox, floats a QDoubleSpinBox and bitmasks a hex line edit. setEditorData and setModelData
 * branch on the same type and qobject_cast the editor, so an editor of another kind is left
 * untouched. Bitmask cells also show a "..." button, and a release on it emits
 * bitmaskButtonClicked with the row.
 */
#include "SettingItemDelegate.h"

#include "DeviceTemplates.h"
#include "NumberConversion.h"
#include "SettingsGroupModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include <cmath>

using NumberConversion::toInt;

namespace {

// Options of the form "value:label"; anything else is not offered.
bool splitOption(const QString& option, int* value)
{
    // With empty parts kept, "3:" still has two parts, while "1:a:b" is rejected. A non-numeric
    // value part such as "x:label" yields value 0.
    const QStringList parts = option.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return false;
    *value = parts.at(0).toInt();
    return true;
}

// The display text is "value:label" or a bare number.
void selectEnumItem(QComboBox* comboBox, const QString& text)
{
    // Both "5:Fast" and "5" select the item whose data is 5. A text with more than one colon, or
    // with no number, leaves the current item as it is.
    QString number = text;
    if (text.contains(QLatin1Char(':'))) {
        const QStringList parts = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
        if (parts.size() != 2)
            return;
        number = parts.at(0);
    }
    bool ok = false;
    const int value = comboBox->locale().toInt(number, &ok);
    const int item = ok ? comboBox->findData(value) : -1;
    if (item >= 0)
        comboBox->setCurrentIndex(item);
}

bool isNewValueCell(const QModelIndex& index)
{
    return index.isValid() && index.column() == SettingsGroupModel::NewValueColumn;
}

} // namespace

SettingItemDelegate::SettingItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

Setting SettingItemDelegate::settingFromIndex(const QModelIndex& index)
{
    const QVariant data = index.data(Qt::UserRole);
    // A row without a Setting gives a default Setting, and its type picks the branch in each
    // switch below.
    return data.canConvert<Setting>() ? data.value<Setting>() : Setting();
}

void SettingItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    // The button is drawn over the base painting, in the same rectangle editorEvent tests.
    if (!hasButton(index))
        return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

QWidget* SettingItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    if (!isNewValueCell(index))
        return QStyledItemDelegate::createEditor(parent, option, index);
    const Setting setting = settingFromIndex(index);
    switch (setting.type()) {
    case Setting::EnumType:
        return createEnumEditor(parent, setting);
    case Setting::Integer: {
        auto* spinBox = new QSpinBox(parent);
        spinBox->setMinimum(toInt(setting.min()));
        spinBox->setMaximum(toInt(setting.max()));
        return spinBox;
    }
    case Setting::Float: {
        auto* spinBox = new QDoubleSpinBox(parent);
        spinBox->setDecimals(NumberConversion::decimals(setting.step()));
        // The step is used as an exponent, so step 2 gives a single step of 0.01. A non-finite
        // result, such as one from a NaN step, keeps the spin box's default step.
        const double singleStep = std::pow(10.0, -setting.step());
        if (std::isfinite(singleStep))
            spinBox->setSingleStep(singleStep);
        // NaN bounds would make every comparison of the spin box false.
        spinBox->setMinimum(std::isnan(setting.min()) ? 0.0 : setting.min());
        spinBox->setMaximum(std::isnan(setting.max()) ? 0.0 : setting.max());
        return spinBox;
    }
    case Setting::Bitmask: {
        auto* lineEdit = new QLineEdit(parent);
        lineEdit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{1,4}")), lineEdit));
        return lineEdit;
    }
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

QWidget* SettingItemDelegate::createEnumEditor(QWidget* parent, const Setting& setting) const
{
    // Options come first from G_nfMaps under the setting's unit. A numeric list is built only when
    // there are none and max is a number.
    QStringList options = G_nfMaps.value(setting.unit());
    if (options.isEmpty() && !std::isnan(setting.max())) {
        const qint64 first = toInt(setting.min());
        const qint64 last = toInt(std::floor(setting.max()));
        // For example, min 0 and max 3.7 give last 3 and four items "0:0" to "3:3". A range longer
        // than kMaxEnumItems gets a spin box instead. A range with last below first adds nothing,
        // leaving an empty combo box.
        if (last - first + 1 > kMaxEnumItems) {
            auto* spinBox = new QSpinBox(parent);
            spinBox->setRange(int(first), int(last));
            return spinBox;
        }
        for (qint64 i = first; i <= last; ++i)
            options.append(QStringLiteral("%1:%1").arg(i));
    }

    auto* comboBox = new QComboBox(parent);
    const QFontMetrics metrics(comboBox->font());
    int widest = 0;
    for (const QString& option : qAsConst(options)) {
        int value = 0;
        // Entries not of the form "value:label" are left out, and they are not counted for the
        // width either.
        if (!splitOption(option, &value))
            continue;
        comboBox->addItem(option, value);
        widest = qMax(widest, metrics.horizontalAdvance(option));
    }
    // The popup list is at least as wide as the widest option plus 40 pixels.
    comboBox->view()->setMinimumWidth(widest + 40);
    return comboBox;
}

void SettingItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The editor is filled from the display text, parsed with the editor's locale, not from the
    // edit role.
    const QString text = index.data(Qt::DisplayRole).toString();
    const QLocale locale = editor->locale();
    switch (settingFromIndex(index).type()) {
    case Setting::EnumType:
        if (auto* comboBox = qobject_cast<QComboBox*>(editor))
            selectEnumItem(comboBox, text);
        else if (auto* spinBox = qobject_cast<QSpinBox*>(editor))
            spinBox->setValue(locale.toInt(text));
        return;
    case Setting::Integer:
        if (auto* spinBox = qobject_cast<QSpinBox*>(editor))
            spinBox->setValue(locale.toInt(text));
        return;
    case Setting::Float:
        if (auto* spinBox = qobject_cast<QDoubleSpinBox*>(editor))
            spinBox->setValue(locale.toDouble(text));
        return;
    case Setting::Bitmask:
        if (auto* lineEdit = qobject_cast<QLineEdit*>(editor))
            lineEdit->setText(text);
        return;
    default:
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void SettingItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    switch (settingFromIndex(index).type()) {
    case Setting::EnumType:
        if (auto* comboBox = qobject_cast<QComboBox*>(editor))
            model->setData(index, comboBox->currentData(), Qt::EditRole);
        else if (auto* spinBox = qobject_cast<QSpinBox*>(editor))
            model->setData(index, spinBox->value(), Qt::EditRole);
        return;
    case Setting::Integer:
        if (auto* spinBox = qobject_cast<QSpinBox*>(editor))
            model->setData(index, spinBox->value(), Qt::EditRole);
        return;
    case Setting::Float:
        if (auto* spinBox = qobject_cast<QDoubleSpinBox*>(editor))
            model->setData(index, spinBox->value(), Qt::EditRole);
        return;
    case Setting::Bitmask:
        if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
            bool ok = false;
            const uint word = lineEdit->text().toUInt(&ok, 16);
            // An empty or non-hex text writes nothing; "1F" writes 31.
            if (ok)
                model->setData(index, word, Qt::EditRole);
        }
        return;
    default:
        // Settings of any other type are not written back from here.
        return;
    }
}

QString SettingItemDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return QStyledItemDelegate::displayText(value, locale);
}

bool SettingItemDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    // A release elsewhere in a bitmask cell returns false and is left to the base delegate.
    if (!hasButton(index) || event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!buttonRect(option.rect).contains(mouse->pos()))
        return false;
    emit bitmaskButtonClicked(index.row());
    return true;
}

bool SettingItemDelegate::hasButton(const QModelIndex& index)
{
    return isNewValueCell(index) && settingFromIndex(index).type() == Setting::Bitmask;
}

QRect SettingItemDelegate::buttonRect(const QRect& cell)
{
    // The button is 25 pixels wide from the cell's left edge plus 2, inset 2 pixels top and
    // bottom. A cell at (0,0) with height 24 gives the corners (2,2) and (27,21).
    return QRect(QPoint(cell.left() + 2, cell.top() + 2), QPoint(cell.left() + 27, cell.bottom() - 2));
}
