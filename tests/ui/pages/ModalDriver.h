#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Plays the user at the modal dialogs a page opens: watches
// QApplication::activeModalWidget() from a timer, records each dialog that
// becomes active and answers it with the next scripted step, in the order
// they appear. A dialog without a step is cancelled, so no test hangs on it.
class ModalDriver
{
public:
    struct Seen
    {
        QString kind;     // class name
        QString title;
        QString text;     // the labels' texts, joined by "|"
        QImage icon;      // the first label's pixmap
        QString fileName; // a file dialog's proposed name, its folder and filters
        QString folder;
        QStringList filters;
        qint64 atMs = 0;  // when it became active, on the driver's clock
    };
    using Step = std::function<void(QWidget*)>;

    ModalDriver()
    {
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    ModalDriver& then(const Step& step)
    {
        m_steps << step;
        return *this;
    }

    QList<Seen> seen;
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    // A modal dialog runs its loop inside whatever event processing the
    // test is in, so these return only once the dialogs they saw are done.
    bool waitForSeen(int count, int timeoutMs = 5000) const
    {
        return QTest::qWaitFor([&] { return seen.size() >= count; }, timeoutMs);
    }
    bool waitUntilNoDialog(int timeoutMs = 5000) const
    {
        return QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, timeoutMs);
    }

    // --- steps ---
    static void pressOk(QWidget* dialog) { click(acceptButton(dialog)); }
    static void pressCancel(QWidget* dialog) { click(rejectButton(dialog)); }
    static void leave(QWidget*) {}
    static Step typeCode(const QString& code)
    {
        return [code](QWidget* dialog) {
            QLineEdit* edit = dialog->findChild<QLineEdit*>();
            if (!edit)
                return;
            edit->setFocus();
            QTest::keyClicks(edit, code);
            click(acceptButton(dialog));
        };
    }
    // Types the path into the file dialog's name field and presses Save.
    static Step answerFile(const QString& path)
    {
        return [path](QWidget* dialog) {
            QLineEdit* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!edit)
                return;
            edit->setText(path);
            click(acceptButton(dialog));
        };
    }

private:
    static void click(QPushButton* button)
    {
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
    }

    // The button box's accept or reject button; else the default push
    // button, or the first other one.
    static QPushButton* roleButton(QWidget* dialog, QDialogButtonBox::ButtonRole role)
    {
        if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == role)
                    return qobject_cast<QPushButton*>(button);
            }
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isDefault() == (role == QDialogButtonBox::AcceptRole))
                return button;
        }
        return nullptr;
    }
    static QPushButton* acceptButton(QWidget* dialog) { return roleButton(dialog, QDialogButtonBox::AcceptRole); }
    static QPushButton* rejectButton(QWidget* dialog) { return roleButton(dialog, QDialogButtonBox::RejectRole); }

    static Seen describe(QWidget* dialog)
    {
        Seen s;
        s.kind = QString::fromLatin1(dialog->metaObject()->className());
        s.title = dialog->windowTitle();
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                texts << label->text();
            if (s.icon.isNull())
                s.icon = label->pixmap(Qt::ReturnByValue).toImage();
        }
        s.text = texts.join(QLatin1Char('|'));
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            if (auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                s.fileName = edit->text();
            s.folder = files->directory().absolutePath();
            s.filters = files->nameFilters();
            s.text.clear();
        }
        return s;
    }

    // A dialog counts anew each time it becomes the active one: after a
    // nested note closes, the dialog under it takes the next step.
    void poll()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == m_active)
            return;
        m_active = dialog;
        seen << describe(dialog);
        seen.last().atMs = m_clock.elapsed();
        const Step step = m_steps.isEmpty() ? Step(&ModalDriver::pressCancel) : m_steps.takeFirst();
        // Answered from a call of its own, so a dialog the answer opens runs
        // its loop while this timer goes on.
        QPointer<QWidget> target(dialog);
        QTimer::singleShot(0, dialog, [target, step] {
            if (target)
                step(target);
        });
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    QList<Step> m_steps;
    QPointer<QWidget> m_active;
};
