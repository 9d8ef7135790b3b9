#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QLabel;
class QProgressBar;

// The busy dialog: a frameless, translucent square with the busy animation,
// a text and a progress bar, centred on its parent. While shown it disables
// the parent; it hides itself when the time-out of the last start() runs out.
class LoadingDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LoadingDialog(QWidget* parent = nullptr);

    void start(int msec);
    void setText(const QString& text);
    void setProgress(int value);
    // Stops the time-out, enables the parent and hides the dialog.
    void done();
    using QDialog::done;

    QString text() const;
    const QTimer& busyTimer() const { return m_busyTimer; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centreOnParent();

    QLabel* m_movieLabel = nullptr;
    QLabel* m_textLabel = nullptr;

public:
    // Shown by the owner for a busy state that reports progress.
    QProgressBar* progressBar = nullptr;

private:
    QTimer m_busyTimer;
    QPointer<QWidget> m_parent;
};
