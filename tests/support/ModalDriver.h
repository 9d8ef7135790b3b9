#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "Patience.h"

class QTimer;
class QWidget;

// Plays the user's part in the modal dialogs a page or window runs, as a
// script of steps. Each dialog that comes up as the active modal widget (a
// modal window that is no QDialog is left alone) is handed to exactly one
// step, from the event loop of the dialog itself, so the page's exec()
// returns as it would for a user; a step that opens a dialog in turn
// (the note on a wrong code, the question whether to replace a file) goes
// on with its own dialog once the nested one is done. A dialog beyond the
// script is recorded as unexpected and rejected.
//
// What every dialog showed is kept, also as a line:
//   message box:  "<title>|<text>|<seconds>s|<icon>"  (the countdown taken off the text)
//   code prompt:  "code|<title>"
//   file dialog:  "file|<caption>|<filters joined by ;;>"
//   any other:    "dialog|<title>|<label texts joined by |>"
// Of several drivers alive, the newest plays.
class ModalDriver : public QObject
{
public:
    using Step = std::function<void(QWidget* dialog)>;

    struct Seen
    {
        QString kind;        // "message", "code", "file" or "dialog"
        QString title;
        QString text;        // a message's text; a dialog's label texts joined by "|"
        int seconds = 0;     // a message's countdown as it came up
        QString icon;        // a message's icon: "success", "failure", ...; "" none, "?" another
        QString proposed;    // a file dialog's proposed path
        QString folder;      // and its folder
        QStringList filters; // and its filters
        bool expected = true;
        qint64 atMs = 0;     // when it came up, on the driver's clock
        QString line() const;
    };

    explicit ModalDriver(QObject* parent = nullptr);
    ~ModalDriver() override;

    ModalDriver& then(const Step& step);
    ModalDriver& ok() { return then(pressOk()); }
    ModalDriver& cancel() { return then(pressCancel()); }
    ModalDriver& code(const QString& typed) { return then(typeCode(typed)); }
    ModalDriver& wrongCode(const QString& typed) { return then(typeWrongCode(typed)); }
    ModalDriver& file(const QString& path) { return then(fillFile(path)); }
    ModalDriver& group(int group) { return then(chooseGroup(group)); }
    ModalDriver& expire() { return then(letExpire()); }
    // Steps as texts: "ok", "cancel", "expire", "code:<typed>",
    // "wrong:<typed>", "file:<path>", "group:<number>".
    ModalDriver& script(const QStringList& steps);

    static Step pressOk();
    static Step pressCancel();
    // Types the code and presses OK.
    static Step typeCode(const QString& typed);
    // Types a code the prompt refuses and presses OK; the next step answers
    // the prompt's note, then the prompt, still open, is cancelled.
    static Step typeWrongCode(const QString& typed);
    // Fills the file name field with the path and accepts.
    static Step fillFile(const QString& path);
    // Picks the file dialog's filter in its file type box with the arrow
    // keys, as a user does, then runs the step.
    static Step chooseFilter(const QString& filter, const Step& then);
    // Types the number into the dialog's spin box and presses OK.
    static Step chooseGroup(int group);
    // Leaves the dialog to close itself.
    static Step letExpire();
    // Runs check on the dialog, then the step.
    static Step inspect(const std::function<void(QWidget*)>& check, const Step& step);

    // The line of a message box as it is kept. The icon is named as the
    // page should show it; one whose resource is missing cannot match.
    static QString message(const QString& title, const QString& text, int seconds, const QString& icon);

    QList<Seen> seen() const { return m_seen; }
    QStringList lines() const;
    // The paths the file dialogs proposed, in order.
    QStringList proposedFiles() const;
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    // Spins the event loop until count dialogs were seen.
    bool waitForSeen(int count, int timeoutMs = kPatienceMs) const;
    // Spins the event loop until every step ran and no modal dialog is open.
    bool waitDone(int timeoutMs = kPatienceMs) const;
    // Forgets the steps left and the dialogs seen.
    void clear();

private:
    void poll();
    Seen describe(QWidget* dialog) const;

    QTimer* m_timer = nullptr;
    QElapsedTimer m_clock;
    QList<Step> m_steps;
    QList<Seen> m_seen;
    bool m_running = false;
};
