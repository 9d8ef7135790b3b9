/*
 * Plays the user at the modal dialogs a test meets: a timer polls
 * QApplication::activeModalWidget() every 20 ms, records a line describing each newly active
 * dialog and answers it with the next queued step. When no step is left it rejects the dialog and
 * marks its line "unexpected". Only the most recently constructed sequence acts; an older one
 * still alive skips its polls. Steps are queued with then() or script() and are used in order.
 * waitDone() waits until every step is used, none is pending and no dialog is open.
 */
#include "ModalSequence.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

// The newest sequence plays; an older one still alive stands aside.
QPointer<ModalSequence> newest;

// The names iconShown tries in turn, each loaded from the resource path iconPath builds.
const char* const kIcons[] = {"success", "failure", "warning", "question", "about", "check"};

QString iconPath(const QString& name)
{
    return QStringLiteral(":/icon/%1.png").arg(name);
}

// Which of the message icons the box shows: "" for none, "?" for another.
QString iconShown(QWidget* dialog)
{
    // Only the first visible label with a pixmap decides. It is compared with each icon drawn at
    // 48 by 48, and a pixmap that matches none gives "?" without looking at later labels.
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

QPushButton* buttonOfRole(QWidget* dialog, QDialogButtonBox::ButtonRole role)
{
    // Only visible buttons in a box count, so a hidden button with the wanted role is passed over.
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == role && button->isVisible())
                return qobject_cast<QPushButton*>(button);
        }
    }
    // The code prompt: OK is its default button, Cancel the other one.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // Accept takes the first default button and reject the first non-default one.
        if (button->isDefault() == (role == QDialogButtonBox::AcceptRole))
            return button;
    }
    return nullptr;
}

void click(QPushButton* button)
{
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

ModalSequence::ModalSequence(QObject* parent)
    : QObject(parent)
{
    // Taking over newest makes the poll of any earlier sequence return at once.
    newest = this;
    m_timer = new QTimer(this);
    m_timer->setInterval(20);
    connect(m_timer, &QTimer::timeout, this, &ModalSequence::poll);
    m_timer->start();
}

ModalSequence::~ModalSequence()
{
    // Nothing may stay open for the next test.
    for (int i = 0; i < 10; ++i) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            break;
        dialog->reject();
    }
}

ModalSequence& ModalSequence::then(const Step& step)
{
    m_steps << step;
    return *this;
}

ModalSequence& ModalSequence::script(const QStringList& steps)
{
    // For example, "code:1234" queues typing "1234", since mid(5) drops the prefix. Any unknown
    // word stops the run through qFatal.
    for (const QString& step : steps) {
        if (step == QLatin1String("ok"))
            ok();
        else if (step == QLatin1String("cancel"))
            cancel();
        else if (step == QLatin1String("expire"))
            then(letExpire());
        else if (step.startsWith(QLatin1String("code:")))
            code(step.mid(5));
        else if (step.startsWith(QLatin1String("save:")))
            saveAs(step.mid(5));
        else
            qFatal("Unknown dialog step %s", qPrintable(step));
    }
    return *this;
}

ModalSequence::Step ModalSequence::pressOk()
{
    return [](QWidget* dialog) { click(buttonOfRole(dialog, QDialogButtonBox::AcceptRole)); };
}

ModalSequence::Step ModalSequence::pressCancel()
{
    return [](QWidget* dialog) { click(buttonOfRole(dialog, QDialogButtonBox::RejectRole)); };
}

ModalSequence::Step ModalSequence::typeCode(const QString& text)
{
    return [text](QWidget* dialog) {
        if (auto* edit = dialog->findChild<QLineEdit*>()) {
            // Cleared first so the typed text replaces any text the prompt already holds.
            edit->clear();
            QTest::keyClicks(edit, text);
        }
        click(buttonOfRole(dialog, QDialogButtonBox::AcceptRole));
    };
}

ModalSequence::Step ModalSequence::saveFileAs(const QString& path)
{
    return [path](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (edit)
            edit->setText(path);
        click(buttonOfRole(dialog, QDialogButtonBox::AcceptRole));
    };
}

ModalSequence::Step ModalSequence::letExpire()
{
    return [](QWidget*) {};
}

QString ModalSequence::message(const QString& title, const QString& text, int seconds, const QString& icon)
{
    // An icon whose resource file does not exist counts as none. For example, message("T", "Done",
    // 3, "success") gives "T|Done|3s|success" when the file exists.
    const QString shown = icon.isEmpty() || QFile::exists(iconPath(icon)) ? icon : QString();
    return QStringLiteral("%1|%2|%3s|%4").arg(title, text).arg(seconds).arg(shown);
}

bool ModalSequence::waitDone(int timeoutMs) const
{
    return QTest::qWaitFor([this] { return m_steps.isEmpty() && !m_running && !QApplication::activeModalWidget(); },
                           timeoutMs);
}

void ModalSequence::record(QWidget* dialog, bool expected)
{
    QString line;
    if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
        line = QStringLiteral("file|%1|%2").arg(files->windowTitle(), files->nameFilters().join(QStringLiteral(";;")));
        // The proposed file is kept apart from the line, so the line holds only the title and
        // filters.
        m_proposed << files->selectedFiles().value(0);
    } else if (dialog->findChild<QLineEdit*>()) {
        line = QStringLiteral("code|") + dialog->windowTitle();
    } else {
        QString text;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // If several labels wrap words, the last one gives the text.
            if (label->wordWrap())
                text = label->text();
        }
        int seconds = 0;
        // For example, "Saved (5s)" becomes text "Saved" with 5 seconds.
        // DotMatchesEverythingOption lets the message span several lines.
        static const QRegularExpression countdown(QStringLiteral("^(.*) \\((\\d+)s\\)$"),
                                                  QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = countdown.match(text);
        if (match.hasMatch()) {
            text = match.captured(1);
            seconds = match.captured(2).toInt();
        }
        line = QStringLiteral("%1|%2|%3s|%4").arg(dialog->windowTitle(), text).arg(seconds).arg(iconShown(dialog));
    }
    m_lines << (expected ? line : QStringLiteral("unexpected|") + line);
}

void ModalSequence::poll()
{
    if (newest != this)
        return;
    QWidget* active = QApplication::activeModalWidget();
    // Forgetting the dialog once none is open lets a reopened dialog at the same address count
    // again.
    if (!active)
        m_current = nullptr;
    // While a step waits to run, no newly active dialog is taken.
    if (m_running || !active || active == m_current)
        return;
    m_current = active;
    const bool expected = !m_steps.isEmpty();
    record(active, expected);
    const Step step = expected ? m_steps.takeFirst() : Step([](QWidget* dialog) {
        if (auto* box = qobject_cast<QDialog*>(dialog))
            box->reject();
    });
    // From a timer of its own: a step that opens the next dialog blocks
    // until that one closes, and this poll must go on meanwhile.
    m_running = true;
    QPointer<QWidget> target = active;
    QTimer::singleShot(0, this, [this, step, target] {
        // Cleared before the step runs, because a step that opens a nested dialog blocks inside
        // its loop and polling must pick that dialog up.
        m_running = false;
        if (target)
            step(target);
    });
}
