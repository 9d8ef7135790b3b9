/*
 * Checks that the two compiled-in sound files are 16-bit PCM WAV with the expected channels, rate
 * and length. It also checks how SoundPlayer sets up its two QSoundEffect objects. readWav walks a
 * file's RIFF chunks into a WavFormat, which filesAreSixteenBitPcm compares against its data rows.
 * initTestCase calls initZevoResources before any case reads the ":/sound" files.
 */
#include "SoundPlayer.h"
#include "ZevoResources.h"

#include <QFile>
#include <QSoundEffect>
#include <QTest>
#include <QtEndian>

// The two sounds: their files as compiled in, and the player's handling.
// Nothing here needs a sound output; without one the sounds never load.

namespace {

// Holds the fmt chunk's fields plus the data chunk's length; valid becomes true only when a data
// chunk follows a fmt chunk.
struct WavFormat
{
    bool valid = false;
    int format = 0;
    int channels = 0;
    int rate = 0;
    int byteRate = 0;
    int blockAlign = 0;
    int bits = 0;
    qint64 dataBytes = 0;
};

quint32 u32(const QByteArray& bytes, int at)
{
    // Callers must keep at + 4 within the array: readWav reads a chunk header only when 8 bytes
    // remain, and reads fmt fields only after the size check.
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 u16(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

WavFormat readWav(const QString& path)
{
    WavFormat wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return wav;
    const QByteArray bytes = file.readAll();
    // The RIFF size field must equal the file length minus 8 exactly, so a 1000-byte file must
    // store 992; trailing bytes and truncation both fail.
    if (bytes.size() < 12 || bytes.left(4) != "RIFF" || bytes.mid(8, 4) != "WAVE"
        || u32(bytes, 4) != quint32(bytes.size() - 8))
        return wav;
    bool haveFormat = false;
    int at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = u32(bytes, at + 4);
        const int body = at + 8;
        // The comparison is unsigned, so a chunk claiming more bytes than remain after its 8-byte
        // header ends the parse instead of reading past the end.
        if (size > quint32(bytes.size() - body))
            return wav;
        if (id == "fmt " && size >= 16) {
            wav.format = u16(bytes, body);
            wav.channels = u16(bytes, body + 2);
            wav.rate = int(u32(bytes, body + 4));
            wav.byteRate = int(u32(bytes, body + 8));
            wav.blockAlign = u16(bytes, body + 12);
            wav.bits = u16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            wav.dataBytes = size;
            // A data chunk met before any fmt chunk leaves valid false.
            wav.valid = haveFormat;
            return wav;
        }
        // Chunks are padded to an even length: a 17-byte chunk starting at 12 puts the next one at
        // 12 + 8 + 17 + 1 = 38.
        at = body + int(size) + int(size & 1);
    }
    return wav;
}

} // namespace

class TestSoundPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initZevoResources(); }

    void filesAreSixteenBitPcm_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("seconds");
        QTest::newRow("connected") << ":/sound/connected.wav" << 1 << 22050 << 1.5;
        QTest::newRow("disconnected") << ":/sound/disconnected.wav" << 2 << 44100 << 2.8;
    }

    void filesAreSixteenBitPcm()
    {
        QFETCH(QString, path);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(double, seconds);
        const WavFormat wav = readWav(path);
        QVERIFY(wav.valid);
        QCOMPARE(wav.format, 1);
        QCOMPARE(wav.channels, channels);
        QCOMPARE(wav.rate, rate);
        QCOMPARE(wav.bits, 16);
        // For 16-bit PCM a frame is 2 bytes per channel, and the byte rate is the sample rate
        // times that; the stereo row needs 44100 × 2 × 2 = 176400 bytes per second.
        QCOMPARE(wav.blockAlign, channels * 2);
        QCOMPARE(wav.byteRate, rate * channels * 2);
        // The data must hold whole frames, with no partial one at the end.
        QCOMPARE(wav.dataBytes % wav.blockAlign, qint64(0));
        // For example, 66150 data bytes at 44100 bytes per second give 1.5 s, within the 0.1 s
        // tolerance of the connected row.
        const double length = double(wav.dataBytes) / wav.byteRate;
        QVERIFY2(qAbs(length - seconds) < 0.1, qPrintable(QString::number(length)));
    }

    void sourcesAndVolume()
    {
        SoundPlayer player;
        QCOMPARE(player.connectedSound()->source(), QUrl(QStringLiteral("qrc:/sound/connected.wav")));
        QCOMPARE(player.disconnectedSound()->source(), QUrl(QStringLiteral("qrc:/sound/disconnected.wav")));
        QVERIFY(qFuzzyCompare(player.connectedSound()->volume(), 0.8));
        QVERIFY(qFuzzyCompare(player.disconnectedSound()->volume(), 0.8));
        // Because the player is their parent, both effects are deleted with it.
        QCOMPARE(player.connectedSound()->parent(), &player);
        QCOMPARE(player.disconnectedSound()->parent(), &player);
    }

    // The sounds load in the background: right after construction nothing
    // plays.
    void playingBeforeLoadingDoesNothing()
    {
        SoundPlayer player;
        QVERIFY(!player.connectedSound()->isLoaded());
        QVERIFY(!player.disconnectedSound()->isLoaded());
        // Playing before the effects have loaded must neither fail nor start playback.
        player.playConnected();
        player.playDisconnected();
        QVERIFY(!player.connectedSound()->isPlaying());
        QVERIFY(!player.disconnectedSound()->isPlaying());
    }
};

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
