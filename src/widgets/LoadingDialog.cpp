/*
 * A frameless busy overlay shown over its parent. start disables the parent, centres the dialog
 * and starts the busy timer. The timer's time-out calls done, which stops the timer, enables the
 * parent and hides the dialog. An event filter on the parent keeps the dialog centred as the
 * parent moves or resizes. The dialog is hidden rather than deleted, so one instance serves
 * repeated starts.
 */
#include "LoadingDialog.h"

#include "ZevoResources.h"

#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QVBoxLayout>

LoadingDialog::LoadingDialog(QWidget* parent)
    : QDialog(parent)
    , m_parent(parent)
{
    initZevoResources();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(240, 240);

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(10, 10, 10, 10);

    m_movieLabel = new QLabel(this);
    m_movieLabel->setAlignment(Qt::AlignCenter);
    auto* movie = new QMovie(QStringLiteral(":/icon/loading2.gif"), QByteArray(), this);
    movie->setScaledSize(QSize(100, 100));
    m_movieLabel->setMovie(movie);
    movie->start();

    m_textLabel = new QLabel(QStringLiteral("正在加载..."), this);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(true);
    m_textLabel->setStyleSheet(QStringLiteral("color: #444444; font-size: 13px;"));

    progressBar = new QProgressBar(this);
    progressBar->setRange(0, 100);
    progressBar->setFixedHeight(6);
    progressBar->setTextVisible(false);
    progressBar->setStyleSheet(
        QStringLiteral("QProgressBar { background-color: #444; border-radius: 3px; }"
                       "QProgressBar::chunk { background-color: rgb(62,181,117); border-radius: 3px; }"));

    layout->addWidget(m_movieLabel);
    layout->addWidget(m_textLabel);
    layout->addWidget(progressBar);

    setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0); border-radius: 10px;"));

    // QOverload<> picks the no-argument done over QDialog::done(int), which would close with a
    // result code instead.
    connect(&m_busyTimer, &QTimer::timeout, this, QOverload<>::of(&LoadingDialog::done));
    if (parent)
        parent->installEventFilter(this);
}

void LoadingDialog::start(int msec)
{
    if (m_parent) {
        centreOnParent();
        m_parent->setEnabled(false);
    }
    // Restarting the timer drops any earlier time-out, so only the last start counts. start(0)
    // lets the time-out fire as soon as the event loop runs, which hides the dialog at once.
    m_busyTimer.start(msec);
    // Hiding before adjustSize and show lets the dialog re-layout to its text. It then comes back
    // raised and active, even if it was already visible.
    hide();
    adjustSize();
    show();
    raise();
    activateWindow();
}

void LoadingDialog::setText(const QString& text)
{
    m_textLabel->setText(text);
}

void LoadingDialog::setProgress(int value)
{
    progressBar->setValue(value);
}

void LoadingDialog::done()
{
    m_busyTimer.stop();
    if (m_parent)
        m_parent->setEnabled(true);
    hide();
}

QString LoadingDialog::text() const
{
    return m_textLabel->text();
}

bool LoadingDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (m_parent && watched == m_parent && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        centreOnParent();
    return QDialog::eventFilter(watched, event);
}

void LoadingDialog::centreOnParent()
{
    // A parent centred at (640, 400) puts this 240 by 240 dialog at (520, 280).
    const QPoint centre = m_parent->geometry().center();
    move(centre.x() - width() / 2, centre.y() - height() / 2);
}
