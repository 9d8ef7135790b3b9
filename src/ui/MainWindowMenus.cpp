// The Help, Language and Font menus of the main window and the restart
// through which a new language, font family or font size takes effect.

#include "MainWindow.h"

#include "AboutDialog.h"
#include "PageHelpers.h"
#include "FontSizeDialog.h"
#include "SettingsManager.h"
#include "SingleInstanceGuard.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QUrl>

namespace {

// Only an explicit QDialog::Accepted from runMessage counts as consent. Any other result leaves
// the caller's settings unchanged and skips the restart.
bool askRestart(const QString& text)
{
    return runMessage(MainWindow::tr("Restart Required"), text, QStringLiteral(":/icon/question.png"),
                      MainWindow::kWarningSeconds)
           == QDialog::Accepted;
}

} // namespace

void MainWindow::createFontMenu(QMenu* menu)
{
    // Each item shows a translated name but stores the untranslated family as its data. That
    // stored value is what onFontFamilyTriggered saves.
    QMenu* families = menu->addMenu(QIcon(QStringLiteral(":/icon/font.png")), tr("Font Family"));
    families->setObjectName(QStringLiteral("fontFamilyMenu"));
    // The exclusive group, parented to the window, keeps exactly one family checked once the user
    // has picked one.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    const QString current = QApplication::font().family();
    for (const char* family : kFontFamilies) {
        auto* action = new QAction(tr(family), this);
        action->setCheckable(true);
        action->setData(QLatin1String(family));
        group->addAction(action);
        families->addAction(action);
        // The untranslated name is compared with the running font's family. If the running font is
        // none of kFontFamilies, no item is checked and every item stays enabled.
        if (current == QLatin1String(family)) {
            action->setChecked(true);
            // The current family is disabled so choosing it again cannot ask for a pointless
            // restart.
            action->setEnabled(false);
        }
        connect(action, &QAction::triggered, this, [this, action] { onFontFamilyTriggered(action); });
    }

    QAction* size = menu->addAction(QIcon(QStringLiteral(":/icon/font-size.png")), tr("Font Size"));
    size->setObjectName(QStringLiteral("fontSizeAction"));
    connect(size, &QAction::triggered, this, &MainWindow::onFontSize);
}

void MainWindow::onAbout()
{
    // The dialog is built on first use and parented to the window, so later calls reuse the same
    // instance. show() does not block.
    if (!m_aboutDialog)
        m_aboutDialog = new AboutDialog(this);
    m_aboutDialog->show();
}

void MainWindow::onManual()
{
    // Only the first word of the stored language is used. For example, "Chinese (Simplified)"
    // becomes "Chinese" and then "zh"; any other or empty value becomes "en".
    const QString language = SettingsManager::instance()
                                 ->value(QStringLiteral("Application/Language"))
                                 .toString()
                                 .section(QLatin1Char(' '), 0, 0);
    const QString code = language == QLatin1String("Chinese")   ? QStringLiteral("zh")
                         : language == QLatin1String("Russian") ? QStringLiteral("ru")
                                                                : QStringLiteral("en");
    const QString directory = QCoreApplication::applicationDirPath() + QStringLiteral("/manual/");
    const QString primary = directory + QStringLiteral("manual_%1.pdf").arg(code);
    // The language's own file is tried first, then the English one. When code is "en", the same
    // path is simply checked twice.
    for (const QString& path : {primary, directory + QStringLiteral("manual_en.pdf")}) {
        if (QFileInfo(path).isFile()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
            return;
        }
    }
    // The message names the language-specific path even when the English fallback was also
    // missing.
    showNote(tr("File not found"), tr("Manual file not found at: %1").arg(primary),
             QStringLiteral(":/icon/failure.png"), kWarningSeconds);
}

void MainWindow::changeLanguage(const QString& language)
{
    // The setting is written only after the user agrees, so a refusal changes nothing.
    if (!askRestart(tr("The language settings will take effect after restart. Restart now?")))
        return;
    SettingsManager::instance()->setValue(QStringLiteral("Application/Language"), language);
    qInfo().noquote() << "Language changed to:" << language;
    restartApplication();
}

void MainWindow::onFontFamilyTriggered(QAction* action)
{
    // The data, not the text: the text is translated, start-up knows only the family.
    const QString family = action->data().toString();
    if (!askRestart(tr("The font settings will take effect after restart. Restart now?")))
        return;
    SettingsManager::instance()->setValue(QStringLiteral("Application/Font"), family);
    qInfo().noquote() << "Font changed to:" << family;
    restartApplication();
}

void MainWindow::onFontSize()
{
    // The dialog starts at the current point size. Two consents are needed, the dialog's and the
    // restart's, before the size is read and stored.
    FontSizeDialog dialog(QApplication::font().pointSize(), nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!askRestart(tr("The font size will take effect after restart. Restart now?")))
        return;
    const int size = dialog.selectedFontSize();
    SettingsManager::instance()->setValue(QStringLiteral("Application/FontSize"), size);
    qInfo() << "Font size changed to:" << size;
    restartApplication();
}

void MainWindow::restartApplication()
{
    // As a close does, so the new copy opens where this one was.
    storeWindowState();
    // Settings are flushed before the new process starts, so it reads the new language, font and
    // window state.
    SettingsManager::instance()->sync();

    // The guard is released so the new process can become the primary instance. guarded records
    // whether this process held one, for the failure path.
    const bool guarded = m_singleInstanceGuard != nullptr;
    delete m_singleInstanceGuard;
    m_singleInstanceGuard = nullptr;

    // A non-empty m_restartProgram overrides the executable. Arguments are passed on without the
    // program name.
    const QString program = m_restartProgram.isEmpty() ? QCoreApplication::applicationFilePath() : m_restartProgram;
    if (QProcess::startDetached(program, QCoreApplication::arguments().mid(1))) {
        qInfo() << "Restarting application...";
        // exit() only asks the event loop to end, so the method returns at once rather than
        // running the failure path.
        QCoreApplication::exit(0);
        return;
    }
    qWarning() << "Failed to restart application.";
    // A process that never had a guard has nothing to restore.
    if (!guarded)
        return;
    // This copy runs on: it is the one a second start must find.
    auto* guard = new SingleInstanceGuard(m_instanceKey, this);
    // If another process has taken the key meanwhile, this copy keeps running without a guard.
    if (!guard->isPrimary()) {
        delete guard;
        return;
    }
    connect(guard, &SingleInstanceGuard::secondInstanceStarted, this, &MainWindow::bringToFront);
    m_singleInstanceGuard = guard;
}
