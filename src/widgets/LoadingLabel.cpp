/*
 * A dot animation in a rich-text label. A 500 ms repeating timer calls updateDots, which
 * highlights the next dot, and a single-shot time-out timer calls stop. start restarts the dots
 * and sets or clears the time-out.
 */
#include "LoadingLabel.h"

#include <QTimer>

LoadingLabel::LoadingLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    m_dotTimer = new QTimer(this);
    connect(m_dotTimer, &QTimer::timeout, this, &LoadingLabel::updateDots);
    m_dotTimer->start(500);
    // Drawing once right away keeps the label from being blank for the first half second.
    updateDots();
    m_timeoutTimer = new QTimer(this);
    m_timeoutTimer->setSingleShot(true);
    connect(m_timeoutTimer, &QTimer::timeout, this, &LoadingLabel::stop);
}

void LoadingLabel::start(int msec)
{
    // A running dot timer is left alone, so calling start again keeps the current phase.
    if (!m_dotTimer->isActive())
        m_dotTimer->start();
    if (msec <= 0)
        m_timeoutTimer->stop();
    else
        m_timeoutTimer->start(msec);
}

void LoadingLabel::stop()
{
    m_dotTimer->stop();
    // The empty label keeps the room of its dots in the layout.
    setMinimumSize(minimumSize().expandedTo(sizeHint()));
    clear();
}

void LoadingLabel::setDotCount(int count)
{
    m_count = qMax(1, count);
    m_index %= m_count;
}

void LoadingLabel::setInterval(int msec)
{
    m_dotTimer->setInterval(msec);
}

bool LoadingLabel::isAnimating() const
{
    return m_dotTimer->isActive();
}

int LoadingLabel::timeoutRemaining() const
{
    return m_timeoutTimer->isActive() ? m_timeoutTimer->remainingTime() : -1;
}

void LoadingLabel::updateDots()
{
    static const QString active =
        QStringLiteral("<span style='font-size:12px; color: rgb(62,181,117); margin-right:6px;'>\u25CF</span>");
    static const QString faint =
        QStringLiteral("<span style='font-size:12px; color: rgba(180,180,180,0.3); margin-right:6px;'>\u25CF</span>");
    // The index moves before drawing: with five dots, index 4 becomes 0 and the first dot lights.
    m_index = (m_index + 1) % m_count;
    QString text;
    for (int i = 0; i < m_count; ++i)
        text += i == m_index ? active : faint;
    setText(text);
}
