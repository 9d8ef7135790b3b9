/*
 * Runs PasswordDialog through exec() the way callers do, with onNextModal scripting typing and
 * clicks once the modal window is up. The confirm code and password are written to the
 * SettingsManager store before each case. init clears both keys so a test cannot inherit codes
 * from the one before, and cleanupTestCase clears them again at the end. buttonWithText finds
 * buttons by their visible label, and shownTexts gathers every text a user can read so
 * passwordMode can check them for the code. Nested onNextModal calls handle the failure note that
 * a wrong code raises over the prompt.
 */
#include "GuiTestMain.h"
#include "LogCapture.h"
#include "ModalDialogs.h"
#include "PasswordDialog.h"
#include "SettingsManager.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The code prompt, run as the pages run it, with the codes taken from the
// settings store (the test binary's own "config.ini").

namespace {

QPushButton* buttonWithText(QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        // Matched on exact text; returns null when no button has it, which the QVERIFY calls in
        // confirmCodeMode catch.
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Every text the dialog shows: title, labels, placeholder.
QStringList shownTexts(QWidget* dialog)
{
    QStringList texts{dialog->windowTitle()};
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    // findChild returns the first line edit, the only input the prompt has.
    texts << dialog->findChild<QLineEdit*>()->placeholderText();
    return texts;
}

void setCodes(const QString& confirmCode, const QString& password)
{
    SettingsManager* store = SettingsManager::instance();
    // A null string removes the key, so QString() and an empty string differ: an empty one is
    // stored as a value.
    if (confirmCode.isNull())
        store->remove(QStringLiteral("Security/ConfirmCode"));
    else
        store->setValue(QStringLiteral("Security/ConfirmCode"), confirmCode);
    if (password.isNull())
        store->remove(QStringLiteral("Security/Password"));
    else
        store->setValue(QStringLiteral("Security/Password"), password);
}

} // namespace

class TestPasswordDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { setCodes(QString(), QString()); }
    void cleanupTestCase() { setCodes(QString(), QString()); }

    void confirmCodeMode()
    {
        PasswordDialog dialog(nullptr, SettingsManager::confirmCode());
        QVERIFY(dialog.isConfirmCodeMode());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Please enter the operation confirm code"));
        auto* input = dialog.findChild<QLineEdit*>();
        QCOMPARE(input->placeholderText(), QStringLiteral("Please enter the operation confirm code"));
        QCOMPARE(input->echoMode(), QLineEdit::Password);
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        // This mode has one label, the one that states the code.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->text(), QStringLiteral("The operation confirm code is 37"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(dialog.minimumWidth() >= 400);
        QVERIFY(buttonWithText(&dialog, QStringLiteral("OK")));
        QVERIFY(buttonWithText(&dialog, QStringLiteral("Cancel")));
    }

    // The code is read at each construction.
    void confirmCodeComesFromTheSettings()
    {
        setCodes(QStringLiteral("52"), QString());
        PasswordDialog dialog(nullptr, QStringLiteral("52"));
        QVERIFY(dialog.isConfirmCodeMode());
        QCOMPARE(dialog.findChild<QLabel*>()->text(), QStringLiteral("The operation confirm code is 52"));
    }

    void passwordMode_data()
    {
        QTest::addColumn<QString>("confirmCode");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the password") << QString() << QString() << "71";
        QTest::newRow("another code") << QString() << QString() << "64";
        QTest::newRow("codes equal") << "37" << "37" << "37";
    }

    // The password prompt shows "Password" and never the code, also when
    // the password is the same as the confirm code.
    void passwordMode()
    {
        QFETCH(QString, confirmCode);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        setCodes(confirmCode, password);
        // In the "codes equal" row, the passed code matches both stored codes and the dialog still
        // takes password mode.
        PasswordDialog dialog(nullptr, expected);
        QVERIFY(!dialog.isConfirmCodeMode());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Please enter the password"));
        QCOMPARE(dialog.findChild<QLabel*>()->text(), QStringLiteral("Password"));
        QCOMPARE(dialog.findChild<QLineEdit*>()->placeholderText(), QStringLiteral("Please enter the password"));
        // Every readable text is scanned, so the code cannot show through the title, a label or
        // the placeholder.
        for (const QString& text : shownTexts(&dialog))
            QVERIFY2(!text.contains(expected), qPrintable(text));
    }

    void rightCodeAccepts()
    {
        PasswordDialog dialog(nullptr, QStringLiteral("71"));
        // onNextModal runs this once the dialog is the modal window, from inside exec(); the click
        // on OK ends exec with Accepted.
        onNextModal(&dialog, [](QWidget* modal) {
            QTest::keyClicks(modal->findChild<QLineEdit*>(), QStringLiteral("71"));
            QTest::mouseClick(buttonWithText(modal, QStringLiteral("OK")), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }

    void cancelAndEscapeReject_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelAndEscapeReject()
    {
        QFETCH(bool, escape);
        PasswordDialog dialog(nullptr, QStringLiteral("37"));
        onNextModal(&dialog, [escape](QWidget* modal) {
            // The right code is typed first, so only Cancel or Escape can decide the result.
            QTest::keyClicks(modal->findChild<QLineEdit*>(), QStringLiteral("37"));
            if (escape)
                QTest::keyClick(modal, Qt::Key_Escape);
            else
                QTest::mouseClick(buttonWithText(modal, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    void wrongCodeKeepsThePromptOpen_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::newRow("another number") << "37" << "38";
        QTest::newRow("one digit") << "37" << "3";
        // Blanks are not trimmed and letter case counts, so each row fails the exact comparison.
        QTest::newRow("trailing blank") << "37" << "37 ";
        QTest::newRow("leading blank") << "37" << " 37";
        QTest::newRow("empty") << "37" << "";
        QTest::newRow("letter case") << "Ab" << "ab";
        QTest::newRow("upper case") << "Ab" << "AB";
    }

    // A wrong code brings the note, then the prompt again with the typed
    // text selected; the right code typed afterwards is accepted.
    void wrongCodeKeepsThePromptOpen()
    {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        setCodes(code, QString());
        LogCapture log;
        PasswordDialog dialog(nullptr, code);
        QString noteTitle;
        QString noteText;
        bool promptStillUp = false;
        QString selected;
        bool inputHasFocus = false;
        onNextModal(&dialog, [&](QWidget* prompt) {
            auto* input = prompt->findChild<QLineEdit*>();
            QTest::keyClicks(input, typed);
            // Armed before the OK click: the wrong code raises the note as a nested modal over the
            // prompt, and this handler reads it and closes it with Escape.
            onNextModal(
                prompt, [&](QWidget* note) {
                    noteTitle = note->windowTitle();
                    for (QLabel* label : note->findChildren<QLabel*>())
                        noteText += label->text();
                    QTest::keyClick(note, Qt::Key_Escape);
                },
                prompt);
            QTest::mouseClick(buttonWithText(prompt, QStringLiteral("OK")), Qt::LeftButton);
            // The note has been closed; the prompt is up again.
            promptStillUp = prompt->isVisible();
            selected = input->selectedText();
            inputHasFocus = prompt->focusWidget() == input;
            // The right code replaces the wrong one so that exec ends with Accepted and the values
            // captured above can be checked.
            input->clear();
            QTest::keyClicks(input, code);
            QTest::mouseClick(buttonWithText(prompt, QStringLiteral("OK")), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(noteTitle, QStringLiteral("Code Verification"));
        QVERIFY2(noteText.startsWith(QLatin1String("Incorrect code, please try again! (")), qPrintable(noteText));
        QVERIFY(promptStillUp);
        QCOMPARE(selected, typed);
        QVERIFY(inputHasFocus);
        // Neither the code nor the typed text is logged.
        for (const QString& message : log.messages()) {
            QVERIFY2(!message.contains(code), qPrintable(message));
            // The typed text is trimmed so the blank rows still test their digits; an all-blank or
            // empty entry is skipped, since every message contains the empty string.
            QVERIFY2(typed.trimmed().isEmpty() || !message.contains(typed.trimmed()), qPrintable(message));
        }
    }

    void noteIsAFailureWithTenSeconds()
    {
        // Nothing is typed, and an empty entry is wrong for "37", so OK raises the note.
        PasswordDialog dialog(nullptr, QStringLiteral("37"));
        QString noteText;
        QImage noteIcon;
        onNextModal(&dialog, [&](QWidget* prompt) {
            onNextModal(
                prompt, [&](QWidget* note) {
                    for (QLabel* label : note->findChildren<QLabel*>()) {
                        // A label with a pixmap is taken as the icon; any other label's text is
                        // the note text, so the last such label wins.
                        if (!label->pixmap(Qt::ReturnByValue).isNull())
                            noteIcon = label->pixmap(Qt::ReturnByValue).toImage();
                        else
                            noteText = label->text();
                    }
                    note->close();
                },
                prompt);
            QTest::mouseClick(buttonWithText(prompt, QStringLiteral("OK")), Qt::LeftButton);
            // Closing the prompt after the note ends exec with Rejected.
            prompt->close();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(noteText, QStringLiteral("Incorrect code, please try again! (10s)"));
        // Both are compared as 48×48 images in one format, so the note must show the failure icon
        // drawn at that size.
        QCOMPARE(noteIcon.convertToFormat(QImage::Format_ARGB32),
                 QIcon(QStringLiteral(":/icon/failure.png")).pixmap(48, 48).toImage().convertToFormat(
                     QImage::Format_ARGB32));
    }
};

ZEVO_GUI_TEST_MAIN(TestPasswordDialog)
#include "tst_passworddialog.moc"
