#pragma once

#include <QObject>

class QSoundEffect;

// The two notification sounds of the main window. A sound plays only once
// it has loaded; one that never loads (no sound output) never plays.
class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);

    void playConnected();
    void playDisconnected();

    const QSoundEffect* connectedSound() const { return m_connectedSound; }
    const QSoundEffect* disconnectedSound() const { return m_disconnectedSound; }

private:
    QSoundEffect* m_connectedSound = nullptr;
    QSoundEffect* m_disconnectedSound = nullptr;
};
