/*
 * Tests a message box that counts down and then closes itself: the label text gains a seconds
 * suffix such as " (3s)" that drops by one each second, and when the count runs out exec() returns
 * Rejected. A count of zero or less leaves the text bare and creates no timer. The tests also
 * cover Ok, Cancel, Escape and the close box, default and custom button texts and their
 * translations, the icon column, markup in the text and the window's own properties. Buttons are
 * found by role in the button box, and the message label by the start of its text.
 */
#include "AutoCloseDialog.h"
#include "GuiTestMain.h"
#include "MarkupTexts.h"
#include "ModalDialogs.h"
#include "Patience.h"
#include "Translations.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The message box, run as its callers run it: exec() on a local object,
// buttons pressed and keys typed while it is up.

namespace {

const QString kText = QStringLiteral("The file was saved.");

QLabel* messageLabel(QWidget* dialog)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        // startsWith rather than equality, because the countdown appends a suffix to the text.
        if (label->text().startsWith(kText))
            return label;
    }
    return nullptr;
}

QPushButton* button(QWidget* dialog, QDialogButtonBox::ButtonRole role)
{
    // Returns nullptr when the dialog has no button box or no button with that role; a matching
    // button that is not a QPushButton also casts to nullptr.
    auto* box = dialog->findChild<QDialogButtonBox*>();
    if (!box)
        return nullptr;
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == role)
            return qobject_cast<QPushButton*>(b);
    }
    return nullptr;
}

QImage imageOf(const QIcon& icon, int size)
{
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestAutoCloseDialog : public QObject
{
    Q_OBJECT

private slots:
    // Once with the real seconds: 3, 2, 1, then closed as Cancel.
    void countdownClosesAsRejected()
    {
        // From before the dialog, whose countdown starts when it is made.
        QElapsedTimer clock;
        clock.start();
        QStringList shown;
        AutoCloseDialog dialog(QStringLiteral("Saved"), kText, QIcon(QStringLiteral(":/icon/success.png")), 3);
        QLabel* label = messageLabel(&dialog);
        QVERIFY(label);
        // Each text read right where the countdown set it, however late the
        // test would look on its own.
        shown << label->text();
        // The countdown's timers are found as children of the dialog, and the test fails if there
        // are none.
        const QList<QTimer*> timers = dialog.findChildren<QTimer*>();
        QVERIFY(!timers.isEmpty());
        for (QTimer* timer : timers) {
            // These connections are made after the dialog was built, and Qt calls slots in
            // connection order, so on each timeout this slot runs after the dialog's own handling
            // of that timeout.
            connect(timer, &QTimer::timeout, &dialog, [&] {
                // Only a changed text is added, so a timeout that leaves the label as it was adds
                // nothing; shown is never empty here because it already holds the first text.
                if (shown.last() != label->text())
                    shown << label->text();
            });
        }
        const int result = dialog.exec();
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(result, int(QDialog::Rejected));
        // Exactly three texts are expected, so the dialog must close when 1s runs out without ever
        // showing 0s.
        QCOMPARE(shown, QStringList({kText + " (3s)", kText + " (2s)", kText + " (1s)"}));
        // Qt's coarse timers may fire up to 5 % early.
        QVERIFY2(elapsed >= 2800, qPrintable(QString::number(elapsed)));
    }

    void oneSecond()
    {
        QElapsedTimer clock;
        clock.start();
        AutoCloseDialog dialog(QStringLiteral("Saved"), kText, QIcon(), 1);
        // The suffix is already there straight after construction, before exec().
        QCOMPARE(messageLabel(&dialog)->text(), kText + " (1s)");
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        // One second, less the early firing that coarse timers allow.
        QVERIFY(clock.elapsed() >= 900);
    }

    void noCountdown_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::newRow("0") << 0;
        QTest::newRow("negative") << -4;
    }

    // No suffix, no timer: the box stays until the user ends it.
    void noCountdown()
    {
        QFETCH(int, seconds);
        AutoCloseDialog dialog(QStringLiteral("Note"), kText, QIcon(), seconds);
        QCOMPARE(messageLabel(&dialog)->text(), kText);
        QVERIFY(dialog.findChildren<QTimer*>().isEmpty());
        bool stillUp = false;
        QString textLater;
        onNextModal(&dialog, [&](QWidget* modal) {
            // 1300 ms is longer than a one-second count would take, so a box that is still visible
            // here shows that no countdown ran.
            QTest::qWait(1300);
            stillUp = modal->isVisible();
            textLater = messageLabel(modal)->text();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(stillUp);
        QCOMPARE(textLater, kText);
    }

    void okDuringTheCountdownAccepts()
    {
        AutoCloseDialog dialog(QStringLiteral("Question"), kText, QIcon(QStringLiteral(":/icon/question.png")), 10);
        QString textWhenPressed;
        bool counted = false;
        onNextModal(&dialog, [&](QWidget* modal) {
            // Once the countdown has moved on.
            counted = QTest::qWaitFor([&] { return messageLabel(modal)->text() != kText + " (10s)"; }, kPatienceMs);
            textWhenPressed = messageLabel(modal)->text();
            QTest::mouseClick(button(modal, QDialogButtonBox::AcceptRole), Qt::LeftButton);
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(counted);
        // Under 9000 ms, so Ok ended the dialog well before the ten-second count would have.
        QVERIFY(clock.elapsed() < 9000);
        // The text still carries a suffix, but no longer the first one.
        QVERIFY2(textWhenPressed.startsWith(kText + " (") && textWhenPressed != kText + " (10s)",
                 qPrintable(textWhenPressed));
    }

    void everyOtherEndRejects_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
        QTest::newRow("Cancel") << "cancel";
    }

    void everyOtherEndRejects()
    {
        QFETCH(QString, how);
        AutoCloseDialog dialog(QStringLiteral("Question"), kText, QIcon(), 10);
        onNextModal(&dialog, [&](QWidget* modal) {
            // The box is ended by the Escape key, by close() on the window, or by the reject-role
            // button.
            if (how == QLatin1String("escape"))
                QTest::keyClick(modal, Qt::Key_Escape);
            else if (how == QLatin1String("close"))
                modal->close();
            else
                QTest::mouseClick(button(modal, QDialogButtonBox::RejectRole), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("okText");
        QTest::addColumn<QString>("cancelText");
        QTest::addColumn<QString>("okShown");
        QTest::addColumn<QString>("cancelShown");
        // Empty texts fall back to OK and Cancel.
        QTest::newRow("defaults") << "" << "" << "OK" << "Cancel";
        QTest::newRow("own texts") << "Save" << "Discard" << "Save" << "Discard";
    }

    // Both buttons always, with their icons, at least 80 wide.
    void buttons()
    {
        QFETCH(QString, okText);
        QFETCH(QString, cancelText);
        QFETCH(QString, okShown);
        QFETCH(QString, cancelShown);
        // The arguments are title, text, icon and seconds, then the Ok and Cancel texts; 0 seconds
        // means no countdown while the buttons are checked.
        AutoCloseDialog dialog(QStringLiteral("Note"), kText, QIcon(), 0, okText, cancelText);
        QPushButton* ok = button(&dialog, QDialogButtonBox::AcceptRole);
        QPushButton* cancel = button(&dialog, QDialogButtonBox::RejectRole);
        QVERIFY(ok && cancel);
        QCOMPARE(ok->text(), okShown);
        QCOMPARE(cancel->text(), cancelShown);
        QCOMPARE(imageOf(ok->icon(), 16), imageOf(QIcon(QStringLiteral(":/icon/check.png")), 16));
        QCOMPARE(imageOf(cancel->icon(), 16), imageOf(QIcon(QStringLiteral(":/icon/close.png")), 16));
        QVERIFY(ok->minimumWidth() >= 80);
        QVERIFY(cancel->minimumWidth() >= 80);
    }

    void defaultButtonsAreTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("zh") << "zh" << QString::fromUtf8("确定") << QString::fromUtf8("取消");
        QTest::newRow("ru") << "ru" << QString::fromUtf8("ОК") << QString::fromUtf8("Отмена");
    }

    void defaultButtonsAreTranslated()
    {
        QFETCH(QString, language);
        QFETCH(QString, ok);
        QFETCH(QString, cancel);
        LanguageScope scope(language);
        // Built with only a title and a text, so the default button texts are used, taken in the
        // scoped language.
        AutoCloseDialog dialog(QStringLiteral("Note"), kText);
        QCOMPARE(button(&dialog, QDialogButtonBox::AcceptRole)->text(), ok);
        QCOMPARE(button(&dialog, QDialogButtonBox::RejectRole)->text(), cancel);
    }

    void iconColumn_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::newRow("warning") << ":/icon/warning.png";
        QTest::newRow("none") << "";
    }

    // The icon at 48 x 48 beside the text; a null icon leaves no column.
    void iconColumn()
    {
        QFETCH(QString, icon);
        AutoCloseDialog dialog(QStringLiteral("Note"), kText, icon.isEmpty() ? QIcon() : QIcon(icon));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
        QLabel* picture = nullptr;
        // The loop keeps the last label that is not the message label.
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label != messageLabel(&dialog))
                picture = label;
        }
        QVERIFY(picture);
        if (icon.isEmpty()) {
            // A null icon hides the picture label rather than removing it.
            QVERIFY(!picture->isVisible());
            return;
        }
        QVERIFY(picture->isVisible());
        const QPixmap shown = picture->pixmap(Qt::ReturnByValue);
        QCOMPARE(shown.size(), QSize(48, 48));
        // The pixmap must have the same pixels as the icon rendered at 48, after both are
        // converted to ARGB32.
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32), imageOf(QIcon(icon), 48));
        // The picture lies entirely to the left of the message label.
        QVERIFY(picture->geometry().right() < messageLabel(&dialog)->geometry().left());
    }

    // Messages carry paths and file texts that may hold device names: markup
    // on the first line, where the label would take it for rich text, is
    // shown as it stands.
    void markupShowsAsItStands()
    {
        // The XXXXXX in the folder name is replaced with random characters, and the folder's path
        // becomes part of the message text.
        QTemporaryDir pictures(QDir::tempPath() + QStringLiteral("/m-XXXXXX"));
        QVERIFY(pictures.isValid());
        const QString text = MarkupTexts::model() + MarkupTexts::version(pictures.path());
        AutoCloseDialog dialog(QStringLiteral("Error"), text, QIcon(), 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
        QLabel* shown = nullptr;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            // The label must hold the whole text unchanged.
            if (label->text() == text)
                shown = label;
        }
        QVERIFY(shown);
        QVERIFY(MarkupTexts::labelShowsAsItStands(shown));
    }

    void window()
    {
        AutoCloseDialog dialog(QStringLiteral("Export"), kText);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Export"));
        QCOMPARE(imageOf(dialog.windowIcon(), 32), imageOf(QIcon(QStringLiteral(":/icon/about.png")), 32));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        // The minimum size is 580 by 80, and long messages wrap instead of widening the box.
        QCOMPARE(dialog.minimumSize(), QSize(580, 80));
        QVERIFY(messageLabel(&dialog)->wordWrap());
    }
};

ZEVO_GUI_TEST_MAIN(TestAutoCloseDialog)
#include "tst_autoclosedialog.moc"
