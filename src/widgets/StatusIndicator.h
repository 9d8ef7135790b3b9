#pragma once

#include <QLabel>

// The status-bar lamp: a 16 x 16 disc, green while connected (state 1),
// red for every other state.
class StatusIndicator : public QLabel
{
    Q_OBJECT
public:
    explicit StatusIndicator(QWidget* parent = nullptr);

    // Redraws only when the state changes.
    void setConnected(int state);
    int state() const { return m_state; }

private:
    void updateIndicator();

    int m_state = 0;
};
