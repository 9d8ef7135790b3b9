/*
 * Tests the settings dialog, which orders the value kinds, and the dialog that reorders channels,
 * by filling them, reordering entries and closing them. Reordering goes through dropEntry on each
 * list's model instead of real mouse drags. Closing a modal dialog uses a ModalWatch made just
 * before exec(), because exec() blocks until the dialog closes; the watch's timer then acts on the
 * dialog from inside that dialog's event loop.
 */
#include "ComtradeSettingsDialog.h"
#include "ComtradeSortChannelDialog.h"
#include "GuiTestMain.h"
#include "ModalWatch.h"
#include "ReorderDrop.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

// The two reorder dialogs, filled, dragged and closed as a user does.

namespace {

// Reads column 0's display texts from top to bottom, so the result shows the list's current order.
QStringList entries(QListView* list)
{
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts << list->model()->index(row, 0).data().toString();
    return texts;
}

// Returns the first button in the dialog's QDialogButtonBox that has the role, or null if none has
// it or it is not a QPushButton. The dialog must contain a button box, because the findChild
// result is used without a check.
QPushButton* button(QWidget* dialog, QDialogButtonBox::ButtonRole role)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == role)
            return qobject_cast<QPushButton*>(b);
    }
    return nullptr;
}

// Thirteen kind names in the order the settings dialog lists them before any drag; compared whole
// against entries().
const QStringList kKindNames = {"RMS", "Phase", "Instant Value", "1st Harmonic", "2nd Harmonic",
                                "3rd Harmonic", "4th Harmonic", "5th Harmonic", "6th Harmonic",
                                "7th Harmonic", "8th Harmonic", "9th Harmonic", "Raw Value"};

} // namespace

class TestComtradeDialogs : public QObject
{
    Q_OBJECT

private slots:
    void settingsDialogLooks()
    {
        ComtradeSettingsDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Comtrade Settings"));
        QVERIFY(!dialog.windowIcon().isNull());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(dialog.size(), QSize(400, 600));
        QCOMPARE(dialog.findChild<QLabel*>()->text(), QStringLiteral("Drag to reorder values."));
        QVERIFY(dialog.findChild<QLabel*>()->wordWrap());

        QListView* list = dialog.listView();
        QCOMPARE(entries(list), kKindNames);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list->dragDropMode(), QAbstractItemView::InternalMove);
        QCOMPARE(list->defaultDropAction(), Qt::MoveAction);
        QVERIFY(list->dragEnabled());
        QVERIFY(list->acceptDrops());
        QVERIFY(list->showDropIndicator());
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        const QModelIndex first = list->model()->index(0, 0);
        // Movable between entries, never dropped onto one, not editable.
        QCOMPARE(list->model()->flags(first), Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
        // Only the first entry's icon is checked.
        QVERIFY(!first.data(Qt::DecorationRole).value<QIcon>().isNull());

        QPushButton* ok = button(&dialog, QDialogButtonBox::AcceptRole);
        QPushButton* cancel = button(&dialog, QDialogButtonBox::RejectRole);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QVERIFY(!ok->icon().isNull());
        QVERIFY(!cancel->icon().isNull());
        // Both buttons are at least 80 pixels wide, whatever the width of their text.
        QVERIFY(ok->minimumWidth() >= 80);
        QVERIFY(cancel->minimumWidth() >= 80);
    }

    void settingsDialogGivesTheDraggedOrder()
    {
        ComtradeSettingsDialog dialog;
        // Raw Value, at row 12, goes to the top, so RMS moves down to row 1. RMS then goes to row
        // 13, the end of the 13 rows, which leaves Raw, Phase, Instant, the nine harmonics and
        // RMS, as expected.
        QVERIFY(dropEntry(dialog.listView(), 12, 0));
        QVERIFY(dropEntry(dialog.listView(), 1, 13));
        QList<ComtradeValueKind> expected{ValueKindRaw, ValueKindPhase, ValueKindInstant};
        for (int k = ValueKindHarmonic1; k <= ValueKindHarmonic9; ++k)
            expected << ComtradeValueKind(k);
        expected << ValueKindRms;
        QCOMPARE(dialog.valueKinds(), expected);
        // A text the dialog does not know stands for kind 0.
        auto* model = qobject_cast<QStandardItemModel*>(dialog.listView()->model());
        // Row 0 held Raw Value after the drops; once renamed to an unknown text it reads back as
        // ValueKindRms.
        model->item(0)->setText(QStringLiteral("Frequency"));
        QCOMPARE(dialog.valueKinds().first(), ValueKindRms);
    }

    // Each row gives a way of closing and the exec() result that way must give; Esc rejects, just
    // as Cancel does.
    void dialogsCloseByTheirButtons_data()
    {
        QTest::addColumn<QString>("close");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "ok" << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected);
        QTest::newRow("Esc") << "escape" << int(QDialog::Rejected);
    }

    void dialogsCloseByTheirButtons()
    {
        QFETCH(QString, close);
        // close is captured by value. The lambda is run on whichever visible modal widget the
        // watch finds.
        const auto act = [close](QWidget* dialog) {
            if (close == "ok")
                QTest::mouseClick(button(dialog, QDialogButtonBox::AcceptRole), Qt::LeftButton);
            else if (close == "cancel")
                QTest::mouseClick(button(dialog, QDialogButtonBox::RejectRole), Qt::LeftButton);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        };
        ComtradeSettingsDialog settings;
        // Made just before exec(). The watch stops its timer before it acts, so after closing this
        // dialog it cannot reach the sort dialog opened next.
        const ModalWatch ranSettings(act);
        QTEST(settings.exec(), "result");
        // ran() is true only when the watch found a visible modal widget and ran the action on it.
        QVERIFY(ranSettings.ran());
        ComtradeSortChannelDialog sort;
        // The sort dialog is filled with two channels before it is shown.
        sort.setChannels({"IA", "IB"});
        const ModalWatch ranSort(act);
        QTEST(sort.exec(), "result");
        QVERIFY(ranSort.ran());
    }

    void sortDialogGivesTheDraggedChannels()
    {
        ComtradeSortChannelDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Reorder the channels"));
        QVERIFY(!dialog.windowIcon().isNull());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(dialog.findChild<QLabel*>()->text(), QStringLiteral("Drag to reorder channels."));
        // Before setChannels the dialog reports no channels.
        QVERIFY(dialog.channels().isEmpty());
        dialog.setChannels({"IA", "IB", "UA", "BI1"});
        QCOMPARE(dialog.listView()->model()->flags(dialog.listView()->model()->index(2, 0)),
                 Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
        // The list is IA, IB, UA, BI1. BI1 from row 3 is dropped before row 1, giving IA, BI1, IB,
        // UA, BI1. Because 1 <= 3, dropEntry then removes row 4, the old BI1, leaving IA, BI1, IB,
        // UA.
        QVERIFY(dropEntry(dialog.listView(), 3, 1));
        QCOMPARE(dialog.channels(), QStringList({"IA", "BI1", "IB", "UA"}));
        // setChannels replaces the whole list, including the dragged order, instead of adding to
        // it.
        dialog.setChannels({"UA", "UB"});
        QCOMPARE(dialog.channels(), QStringList({"UA", "UB"}));
    }
};

ZEVO_GUI_TEST_MAIN(TestComtradeDialogs)
#include "tst_comtradedialogs.moc"
