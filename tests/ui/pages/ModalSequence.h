#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;

// Plays the user's part in the modal dialogs a page runs. Each dialog that
// becomes the active modal widget (again, after another one) takes the
// next step of the script; the step runs from the event loop of the dialog
// itself, so the page's exec() returns as it would for a user. What every
// dialog showed is kept as a line:
//   message box:  "<title>|<text>|<seconds>s|<icon>"  (countdown left off the text)
//   code prompt:  "code|<title>"
//   file dialog:  "file|<caption>|<filter>"
// A dialog beyond the script is kept as "unexpected|" + its line and rejected.
// Of several sequences alive, the newest plays.
class ModalSequence : public QObject
{
public:
    using Step = std::function<void(QWidget* dialog)>;

    explicit ModalSequence(QObject* parent = nullptr);
    ~ModalSequence() override;

    ModalSequence& then(const Step& step);
    ModalSequence& ok() { return then(pressOk()); }
    ModalSequence& cancel() { return then(pressCancel()); }
    ModalSequence& code(const QString& text) { return then(typeCode(text)); }
    ModalSequence& saveAs(const QString& path) { return then(saveFileAs(path)); }
    // Steps as texts: "ok", "cancel", "code:<typed>", "save:<path>", "expire".
    ModalSequence& script(const QStringList& steps);

    static Step pressOk();
    static Step pressCancel();
    static Step typeCode(const QString& text);
    // Types the path as the file name and presses Save.
    static Step saveFileAs(const QString& path);
    // Leaves the message box to close itself.
    static Step letExpire();

    // The line of a message box as it is kept; an icon whose resource does
    // not exist is expected as none ("").
    static QString message(const QString& title, const QString& text, int seconds, const QString& icon);

    // Spins the event loop until every step ran and no modal dialog is open.
    bool waitDone(int timeoutMs = 10000) const;
    QStringList lines() const { return m_lines; }
    // The path a file dialog proposed, in order of the file dialogs.
    QStringList proposedFiles() const { return m_proposed; }
    int remainingSteps() const { return m_steps.size(); }

private:
    void poll();
    void record(QWidget* dialog, bool expected);

    QTimer* m_timer = nullptr;
    QList<Step> m_steps;
    QPointer<QWidget> m_current;
    bool m_running = false;
    QStringList m_lines;
    QStringList m_proposed;
};
