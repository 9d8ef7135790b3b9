/*
 * Answers the modal dialogs that come up during a test with scripted steps. A 10 ms timer polls
 * for the active modal QDialog, describe() records what it shows as a Seen, and the first queued
 * Step, or a cancel when none is left, runs on it from a zero-delay timer. Each dialog is marked
 * once it is handed over, so it is never answered twice. The file-local helpers find buttons by
 * role, recognise the icon shown and press buttons as a user would.
 */
#include "ModalDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// Set as a dynamic property on a dialog when it is handed to a step. A prompt that stays open
// under a nested dialog becomes active again later and is then skipped while its own step is still
// running.
const char* const kHandedMark = "modalDriverHanded";
const char* const kIcons[] = {"success", "failure", "warning", "question", "about", "check"};

// The drivers alive, the newest last: it plays.
QList<ModalDriver*>& drivers()
{
    static QList<ModalDriver*> list;
    return list;
}

QString iconPath(const QString& name)
{
    return QStringLiteral(":/icon/%1.png").arg(name);
}

// Which of the message icons the dialog shows: "" for none, "?" for another.
QString iconShown(QWidget* dialog)
{
    // The first visible label with a pixmap decides. It is compared pixel for pixel with each
    // resource icon drawn at 48 x 48, and if it matches none the result is "?" without looking at
    // further labels.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
        if (pixmap.isNull() || label->isHidden())
            continue;
        const QImage shown = pixmap.toImage();
        for (const char* name : kIcons) {
            const QIcon icon(iconPath(QLatin1String(name)));
            if (!icon.isNull() && icon.pixmap(48, 48).toImage() == shown)
                return QLatin1String(name);
        }
        return QStringLiteral("?");
    }
    return QString();
}

// Any line edit in password mode makes the dialog a code prompt.
bool isCodePrompt(QWidget* dialog)
{
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        if (edit->echoMode() == QLineEdit::Password)
            return true;
    }
    return false;
}

// Accept means the Accept or Yes role, reject the Reject or No role. A matching button that is not
// a QPushButton gives null, and press then falls back to accept() or reject().
QPushButton* buttonOfRole(QWidget* dialog, bool accept)
{
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            const QDialogButtonBox::ButtonRole role = box->buttonRole(button);
            const bool wanted = accept ? role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole
                                       : role == QDialogButtonBox::RejectRole || role == QDialogButtonBox::NoRole;
            if (wanted && button->isVisible())
                return qobject_cast<QPushButton*>(button);
        }
    }
    // The code prompt: OK is its default button, Cancel the other one.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // Without a button box, accept takes the visible default button and reject takes the first
        // visible button that is not the default.
        if (button->isVisible() && button->isDefault() == accept)
            return button;
    }
    return nullptr;
}

void press(QWidget* dialog, bool accept)
{
    if (QPushButton* button = buttonOfRole(dialog, accept)) {
        // A real click, so the button's clicked handlers run as they would for a user; if they
        // open a dialog, this call returns only once that dialog is closed.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        return;
    }
    // With no button found, a plain QDialog is accepted or rejected directly; any other widget is
    // left as it is.
    if (auto* plain = qobject_cast<QDialog*>(dialog)) {
        if (accept)
            plain->accept();
        else
            plain->reject();
    }
}

} // namespace

QString ModalDriver::Seen::line() const
{
    QString text;
    if (kind == QLatin1String("message"))
        text = ModalDriver::message(title, this->text, seconds, icon);
    else if (kind == QLatin1String("code"))
        text = QStringLiteral("code|") + title;
    else if (kind == QLatin1String("file"))
        text = QStringLiteral("file|%1|%2").arg(title, filters.join(QStringLiteral(";;")));
    else
        text = QStringLiteral("dialog|%1|%2").arg(title, this->text);
    // A dialog that came when no step was left gets the prefix, e.g. "unexpected|code|Password".
    return expected ? text : QStringLiteral("unexpected|") + text;
}

ModalDriver::ModalDriver(QObject* parent)
    : QObject(parent)
{
    // Appended last, so this driver plays until it is destroyed or a newer one is made.
    drivers().append(this);
    m_clock.start();
    m_timer = new QTimer(this);
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer->start();
}

ModalDriver::~ModalDriver()
{
    drivers().removeAll(this);
    // Nothing may stay open for the next test.
    for (int i = 0; i < 10; ++i) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            break;
        dialog->reject();
    }
}

ModalDriver& ModalDriver::then(const Step& step)
{
    m_steps << step;
    return *this;
}

ModalDriver& ModalDriver::script(const QStringList& steps)
{
    for (const QString& step : steps) {
        // Everything after the first colon, so "file:C:/a.txt" keeps "C:/a.txt".
        const QString argument = step.section(QLatin1Char(':'), 1);
        if (step == QLatin1String("ok"))
            ok();
        else if (step == QLatin1String("cancel"))
            cancel();
        else if (step == QLatin1String("expire"))
            expire();
        else if (step.startsWith(QLatin1String("code:")))
            code(argument);
        else if (step.startsWith(QLatin1String("wrong:")))
            wrongCode(argument);
        else if (step.startsWith(QLatin1String("file:")))
            file(argument);
        else if (step.startsWith(QLatin1String("group:")))
            group(argument.toInt());
        else
            qFatal("Unknown dialog step %s", qPrintable(step));
    }
    return *this;
}

ModalDriver::Step ModalDriver::pressOk()
{
    return [](QWidget* dialog) { press(dialog, true); };
}

ModalDriver::Step ModalDriver::pressCancel()
{
    return [](QWidget* dialog) { press(dialog, false); };
}

ModalDriver::Step ModalDriver::typeCode(const QString& typed)
{
    return [typed](QWidget* dialog) {
        if (auto* edit = dialog->findChild<QLineEdit*>()) {
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, typed);
        }
        press(dialog, true);
    };
}

ModalDriver::Step ModalDriver::typeWrongCode(const QString& typed)
{
    return [typed](QWidget* dialog) {
        // If OK brings up a note, the next step answers that note while the click waits. The guard
        // turns null if the prompt is destroyed in the meantime.
        const QPointer<QWidget> prompt(dialog);
        typeCode(typed)(dialog);
        // The prompt stays open after its note: the user gives up.
        if (prompt && prompt->isVisible())
            press(prompt, false);
    };
}

ModalDriver::Step ModalDriver::fillFile(const QString& path)
{
    return [path](QWidget* dialog) {
        // Only Qt's own file dialog has the fileNameEdit field; any other dialog is cancelled.
        auto* edit = qobject_cast<QFileDialog*>(dialog)
                         ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                         : nullptr;
        if (!edit) {
            press(dialog, false);
            return;
        }
        edit->setFocus();
        edit->setText(path);
        press(dialog, true);
    };
}

ModalDriver::Step ModalDriver::chooseFilter(const QString& filter, const Step& then)
{
    return [filter, then](QWidget* dialog) {
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            types->setFocus();
            // Home goes to the first filter, then Down is pressed until the text matches. There
            // are at most count presses, so a filter that is not offered leaves the last one
            // chosen.
            QTest::keyClick(types, Qt::Key_Home);
            for (int i = 0; i < types->count() && types->currentText() != filter; ++i)
                QTest::keyClick(types, Qt::Key_Down);
        }
        then(dialog);
    };
}

ModalDriver::Step ModalDriver::chooseGroup(int group)
{
    return [group](QWidget* dialog) {
        if (auto* spinBox = dialog->findChild<QSpinBox*>()) {
            spinBox->setFocus();
            spinBox->selectAll();
            QTest::keyClicks(spinBox, QString::number(group));
        }
        press(dialog, true);
    };
}

ModalDriver::Step ModalDriver::letExpire()
{
    // Does nothing: the dialog's own countdown closes it, and waitDone waits for that.
    return [](QWidget*) {};
}

ModalDriver::Step ModalDriver::inspect(const std::function<void(QWidget*)>& check, const Step& step)
{
    return [check, step](QWidget* dialog) {
        check(dialog);
        step(dialog);
    };
}

QString ModalDriver::message(const QString& title, const QString& text, int seconds, const QString& icon)
{
    // The chained arg calls fill %3 and %4 in turn: ("Saved", "Done", 3, "success") gives
    // "Saved|Done|3s|success".
    return QStringLiteral("%1|%2|%3s|%4").arg(title, text).arg(seconds).arg(icon);
}

QStringList ModalDriver::lines() const
{
    QStringList texts;
    for (const Seen& s : m_seen)
        texts << s.line();
    return texts;
}

QStringList ModalDriver::proposedFiles() const
{
    QStringList paths;
    for (const Seen& s : m_seen) {
        if (s.kind == QLatin1String("file"))
            paths << s.proposed;
    }
    return paths;
}

bool ModalDriver::waitForSeen(int count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return m_seen.size() >= count; }, timeoutMs);
}

bool ModalDriver::waitDone(int timeoutMs) const
{
    // All three must hold: no step left, no step waiting to start, and no modal QDialog still
    // open. A dialog left to expire counts as open.
    return QTest::qWaitFor(
        [this] { return m_steps.isEmpty() && !m_running && !qobject_cast<QDialog*>(QApplication::activeModalWidget()); },
        timeoutMs);
}

void ModalDriver::clear()
{
    m_steps.clear();
    m_seen.clear();
}

ModalDriver::Seen ModalDriver::describe(QWidget* dialog) const
{
    Seen s;
    s.title = dialog->windowTitle();
    s.atMs = m_clock.elapsed();
    // The checks run in order. A file dialog comes first; then any dialog with a password field
    // counts as a code prompt, even a message box; then message boxes; then the auto-closing
    // dialog, found by class name.
    if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
        s.kind = QStringLiteral("file");
        s.proposed = files->selectedFiles().value(0);
        s.folder = files->directory().absolutePath();
        s.filters = files->nameFilters();
        return s;
    }
    if (isCodePrompt(dialog)) {
        s.kind = QStringLiteral("code");
        return s;
    }
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        s.kind = QStringLiteral("message");
        s.text = box->text();
        s.icon = iconShown(dialog);
        return s;
    }
    if (dialog->inherits("AutoCloseDialog")) {
        s.kind = QStringLiteral("message");
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->wordWrap())
                s.text = label->text();
        }
        // Splits the countdown off the end: "Saved. (5s)" gives text "Saved." and seconds 5.
        // Multi-line text still matches, because the dot also takes newlines.
        static const QRegularExpression countdown(QStringLiteral("^(.*) \\((\\d+)s\\)$"),
                                                  QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = countdown.match(s.text);
        if (match.hasMatch()) {
            s.text = match.captured(1);
            s.seconds = match.captured(2).toInt();
        }
        s.icon = iconShown(dialog);
        return s;
    }
    s.kind = QStringLiteral("dialog");
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && !label->isHidden())
            texts << label->text();
    }
    s.text = texts.join(QLatin1Char('|'));
    return s;
}

void ModalDriver::poll()
{
    if (drivers().isEmpty() || drivers().last() != this)
        return;
    // Only dialogs are answered: a window made modal itself (the upgrade
    // window) is what the test drives.
    QWidget* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A dialog already handed over is skipped, even while its step is still working on it.
    if (!dialog || !dialog->isVisible() || dialog->property(kHandedMark).toBool())
        return;
    dialog->setProperty(kHandedMark, true);
    Seen seen = describe(dialog);
    seen.expected = !m_steps.isEmpty();
    m_seen << seen;
    const Step step = seen.expected ? m_steps.takeFirst() : pressCancel();
    // From a call of its own: a step that opens the next dialog blocks until
    // that one closes, and this poll must go on meanwhile.
    m_running = true;
    // The guard keeps a dialog destroyed before the deferred call from being touched. m_running
    // stays true until that call starts, so waitDone cannot finish in between.
    const QPointer<QWidget> target(dialog);
    QTimer::singleShot(0, this, [this, step, target] {
        m_running = false;
        if (target)
            step(target);
    });
}
