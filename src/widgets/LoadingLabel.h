#pragma once

#include <QLabel>

class QTimer;

// A compact busy indicator: a row of dots, one highlighted in turn.
// Animates from construction; stop() leaves an empty label of the same size.
class LoadingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LoadingLabel(QWidget* parent = nullptr);

    // msec <= 0: until stop(); otherwise stop() after msec, counted anew.
    void start(int msec = 0);
    void stop();
    // Kept at least 1: the index is taken modulo the count.
    void setDotCount(int count);
    void setInterval(int msec);

    bool isAnimating() const;
    int currentIndex() const { return m_index; }
    int dotCount() const { return m_count; }
    // Milliseconds until the pending time-out stops the dots, or -1.
    int timeoutRemaining() const;

public slots:
    void updateDots();

private:
    QTimer* m_dotTimer = nullptr;
    QTimer* m_timeoutTimer = nullptr;
    int m_index = 0;
    int m_count = 5;
};
