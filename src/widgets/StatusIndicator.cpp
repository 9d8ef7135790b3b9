/*
 * Draws the connection lamp into a pixmap that the label shows; setConnected repaints it only when
 * the state changes.
 */
#include "StatusIndicator.h"

#include <QPainter>
#include <QPixmap>

StatusIndicator::StatusIndicator(QWidget* parent)
    : QLabel(parent)
{
    setFixedSize(16, 16);
    // Paints the first pixmap, which is red for the initial state 0.
    updateIndicator();
}

void StatusIndicator::setConnected(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    updateIndicator();
}

void StatusIndicator::updateIndicator()
{
    // The pixmap has the fixed 16 x 16 size, and the disc keeps a 1-pixel margin, making it 14
    // pixels across.
    QPixmap pixmap(size());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(m_state == 1 ? Qt::green : Qt::red);
    painter.setPen(Qt::gray);
    painter.drawEllipse(1, 1, width() - 2, height() - 2);
    painter.end();
    setPixmap(pixmap);
}
