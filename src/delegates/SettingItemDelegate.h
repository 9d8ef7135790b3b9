#pragma once

#include "Setting.h"

#include <QStyledItemDelegate>

// Edits the New Value cell of a SettingsGroupModel with an editor chosen by
// the setting's kind, and draws a "..." button in control-word rows that
// opens the page's control-word editor.
class SettingItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // An enumerated setting without options gets one combo box item per
    // integer of its range only up to this many; a wider range (the page
    // stores 99999999 when the device gives no upper bound) gets a spin box.
    static constexpr int kMaxEnumItems = 1000;

    explicit SettingItemDelegate(QObject* parent = nullptr);

    static Setting settingFromIndex(const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;

signals:
    void bitmaskButtonClicked(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    static bool hasButton(const QModelIndex& index);
    static QRect buttonRect(const QRect& cell);
    QWidget* createEnumEditor(QWidget* parent, const Setting& setting) const;
};
