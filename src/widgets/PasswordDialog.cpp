/*
 * Builds the code prompt, which shows a hint, a masked input, an OK button and a Cancel button. OK
 * compares the typed text with the expected code and accepts on a match. On a mismatch it shows a
 * failure note and keeps the dialog open, so exec() returns only after a match or a cancel. The
 * constructor decides once whether the hint may state the code.
 */
#include "PasswordDialog.h"

#include "AutoCloseDialog.h"
#include "SettingsManager.h"
#include "ZevoResources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(QWidget* parent, const QString& expectedCode)
    : QDialog(parent)
    , m_expectedCode(expectedCode)
{
    initZevoResources();
    setWindowIcon(QIcon(QStringLiteral(":/icon/password.png")));
    const QString confirmCode = SettingsManager::confirmCode();
    // A hint with the confirm code would also give away a password equal to it.
    m_confirmMode = expectedCode == confirmCode && confirmCode != SettingsManager::password();
    setWindowTitle(m_confirmMode ? tr("Please enter the operation confirm code") : tr("Please enter the password"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* layout = new QVBoxLayout(this);
    // Only in confirm mode does the label show the code itself, after the translated prefix.
    auto* hint = new QLabel(m_confirmMode ? tr("The operation confirm code is ") + confirmCode : tr("Password"), this);
    layout->addWidget(hint);

    m_codeInput = new QLineEdit(this);
    m_codeInput->setPlaceholderText(m_confirmMode ? tr("Please enter the operation confirm code")
                                                  : tr("Please enter the password"));
    // The input stays masked in both modes, even when the hint states the code.
    m_codeInput->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_codeInput);

    auto* ok = new QPushButton(QIcon(QStringLiteral(":/icon/check.png")), tr("OK"), this);
    auto* cancel = new QPushButton(QIcon(QStringLiteral(":/icon/close.png")), tr("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, &PasswordDialog::onOkClicked);
    connect(cancel, &QPushButton::clicked, this, &PasswordDialog::onCancelClicked);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // As the default button, OK is what Enter in the line edit presses.
    ok->setDefault(true);

    setMinimumWidth(400);
}

void PasswordDialog::onOkClicked()
{
    // This is an exact, case-sensitive comparison with no trimming, so a trailing space counts as
    // a wrong code.
    if (m_codeInput->text() == m_expectedCode) {
        accept();
        return;
    }
    // The note gets no parent and is run modally with 10 as its seconds before the input takes
    // focus again.
    AutoCloseDialog note(tr("Code Verification"), tr("Incorrect code, please try again!"),
                         QIcon(QStringLiteral(":/icon/failure.png")), 10);
    note.exec();
    // Selecting the wrong text lets the next attempt overwrite it at once.
    m_codeInput->selectAll();
    m_codeInput->setFocus();
}

void PasswordDialog::onCancelClicked()
{
    reject();
}
