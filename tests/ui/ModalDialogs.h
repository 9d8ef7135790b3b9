#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

// What a message dialog showed: title and the texts of its labels (the
// message with its countdown), and the image of its icon.
struct ShownDialog
{
    QString title;
    QString text;
    QImage icon;
    QString className;
};

inline ShownDialog describeDialog(QWidget* dialog)
{
    ShownDialog shown;
    shown.title = dialog->windowTitle();
    shown.className = QString::fromLatin1(dialog->metaObject()->className());
    const auto labels = dialog->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (!label->text().isEmpty())
            shown.text += (shown.text.isEmpty() ? QString() : QStringLiteral("\n")) + label->text();
        const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
        if (label->isVisibleTo(dialog) && !pixmap.isNull())
            shown.icon = pixmap.toImage();
    }
    return shown;
}

// The image a message dialog shows for the icon of that name.
inline QImage messageIcon(const QString& name)
{
    return QIcon(name).pixmap(48, 48, QIcon::Normal, QIcon::Off).toImage();
}

// Handles the modal dialogs a call opens, one after the other, from a timer:
// each handler gets the next modal widget that was not handled before.
// Every dialog seen is recorded, also those past the last handler (they
// are rejected).
class ModalDialogs
{
public:
    using Handler = std::function<void(QWidget*)>;

    ModalDialogs()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    void then(Handler handler) { m_handlers.append(std::move(handler)); }

    // Common handlers.
    static Handler accept()
    {
        return [](QWidget* widget) {
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->accept();
        };
    }
    static Handler reject()
    {
        return [](QWidget* widget) {
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->reject();
        };
    }
    // Types the path into a file dialog and accepts it.
    static Handler chooseFile(const QString& path)
    {
        return [path](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog)
                return;
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            else
                dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        };
    }
    // The question whether to replace an existing file: Yes.
    static Handler confirmReplace()
    {
        return [](QWidget* widget) {
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
            }
        };
    }

    const QList<ShownDialog>& shown() const { return m_shown; }
    // Everything a file dialog offered when it was handled.
    QString fileDialogCaption() const { return m_fileCaption; }
    QStringList fileDialogFilters() const { return m_fileFilters; }
    QString fileDialogProposedName() const { return m_fileProposed; }
    QString fileDialogDirectory() const { return m_fileDirectory; }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_last)
            return;
        m_last = modal;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            m_fileCaption = files->windowTitle();
            m_fileFilters = files->nameFilters();
            m_fileDirectory = files->directory().absolutePath();
            if (auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                m_fileProposed = edit->text();
        }
        m_shown.append(describeDialog(modal));
        const Handler handler = m_handlers.isEmpty() ? reject() : m_handlers.takeFirst();
        // Run from the event loop, not from the timer: a handler that opens
        // the next dialog (a file dialog's replace question) must not keep
        // the timer from firing again.
        QPointer<QWidget> target = modal;
        QMetaObject::invokeMethod(
            &m_timer,
            [handler, target] {
                if (target)
                    handler(target);
            },
            Qt::QueuedConnection);
    }

    QTimer m_timer;
    QList<Handler> m_handlers;
    QPointer<QWidget> m_last;
    QList<ShownDialog> m_shown;
    QString m_fileCaption;
    QStringList m_fileFilters;
    QString m_fileProposed;
    QString m_fileDirectory;
};
