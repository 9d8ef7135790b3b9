/*
 * Thin helpers that the device pages call for modal messages, code prompts, operation buttons and
 * the result of a table export. showSaveResult builds on runMessage and, only after an accepted
 * message, opens the folder of the saved file.
 */
#include "PageHelpers.h"

#include "AutoCloseDialog.h"
#include "FileHelpers.h"
#include "PasswordDialog.h"

#include <QIcon>
#include <QPushButton>

int runMessage(const QString& title, const QString& text, const QString& icon, int seconds, QWidget* parent)
{
    AutoCloseDialog box(title, text, QIcon(icon), seconds, QString(), QString(), parent);
    return box.exec();
}

bool runCodePrompt(QWidget* page, const QString& code)
{
    PasswordDialog dialog(page, code);
    return dialog.exec() == QDialog::Accepted;
}

QString literalButtonText(const QString& text)
{
    // Works on a copy, so the caller's text is untouched; "R&D" becomes "R&&D", which a button
    // then shows as "R&D".
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QPushButton* operationButton(const QString& icon, const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(QIcon(icon), text, parent);
    button->setObjectName(objectName);
    return button;
}

void showSaveResult(bool saved, const QString& path, const QString& title, const QString& question,
                    const QString& failure, QWidget* parent)
{
    // A failed save shows only the failure note with the failure icon, and no folder is opened.
    if (!saved) {
        runMessage(title, failure, QStringLiteral(":/icon/failure.png"), 10, parent);
        return;
    }
    // The folder opens only when exec() returns Accepted; any other result, such as Cancel, ends
    // here.
    if (runMessage(title, question + QLatin1Char('\n') + path, QStringLiteral(":/icon/about.png"), 10, parent)
        == QDialog::Accepted)
        openContainingFolder(path);
}
