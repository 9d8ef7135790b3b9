/*
 * Loads the two notification sounds from the compiled-in resources at construction and plays
 * either on request, skipping it while it is not loaded.
 */
#include "SoundPlayer.h"

#include "ZevoResources.h"

#include <QSoundEffect>
#include <QUrl>

namespace {

QSoundEffect* makeSound(const QString& source, QObject* parent)
{
    auto* sound = new QSoundEffect(parent);
    sound->setSource(QUrl(source));
    sound->setVolume(0.8);
    return sound;
}

void playIfLoaded(QSoundEffect* sound)
{
    // A call made while the sound is still loading, or after a failed load, is dropped, not
    // queued.
    if (sound->isLoaded())
        sound->play();
}

} // namespace

SoundPlayer::SoundPlayer(QObject* parent)
    : QObject(parent)
{
    // The qrc sources below resolve only after the resources are registered.
    initZevoResources();
    m_connectedSound = makeSound(QStringLiteral("qrc:/sound/connected.wav"), this);
    m_disconnectedSound = makeSound(QStringLiteral("qrc:/sound/disconnected.wav"), this);
}

void SoundPlayer::playConnected()
{
    playIfLoaded(m_connectedSound);
}

void SoundPlayer::playDisconnected()
{
    playIfLoaded(m_disconnectedSound);
}
