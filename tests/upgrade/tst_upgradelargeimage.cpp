#include "HexText.h"
#include "Patience.h"
#include "SrecFile.h"
#include "UpgradeLinkRig.h"
#include "UpgradePeer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// A file of more lines than the end of transmission's 16-bit count holds,
// downloaded whole against the upgrade peer over loopback TCP. The peer
// connects to a free port, so this test needs none of the fixed ones.
class TestUpgradeLargeImage : public QObject
{
    Q_OBJECT

private slots:
    // 1 MB in records of 16 data bytes: a header, 65536 records and an end
    // record, 65538 lines; the device gets the count 65538 mod 65536 = 2.
    void megabyteInSixteenByteRecords()
    {
        QByteArray image(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < image.size(); ++i)
            image[i] = char(i * 29 + (i >> 11));
        const QStringList lines = UpgradePeer::srecLines(image, 0x08000000, 16);
        QCOMPARE(lines.size(), 65538);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("image.srec"));
        {
            QFile out(path);
            const QByteArray text = UpgradePeer::srecText(lines);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(text), qint64(text.size()));
        }
        const SrecFile file = SrecFile::load(path);
        QVERIFY2(file.isValid(), qPrintable(file.reason()));
        QCOMPARE(file.lines.size(), 65538);

        UpgradeLinkRig rig;
        UpgradePeer peer(1);
        QVERIFY(peer.loadImage(path));
        QVERIFY(rig.session.setLines(file.lines));
        const quint16 port = rig.startDirect(1);
        QVERIFY(port != 0);
        peer.connectTo(port);
        QTRY_COMPARE_WITH_TIMEOUT(rig.session.state(), UpgradeState::Connected, kPatienceMs);

        QSignalSpy completed(&rig.session, &UpgradeSession::downloadCompleted);
        rig.session.startDownload();
        // About 3300 round trips, each with the link's gathering gap.
        QVERIFY(completed.wait(600000));
        QVERIFY2(peer.problems().isEmpty(), qPrintable(peer.problems().join('\n')));
        QCOMPARE(rig.session.state(), UpgradeState::Downloaded);
        QCOMPARE(peer.count(UpgradePeer::Step::Data), (65538 + 19) / 20);
        QCOMPARE(peer.linesReceived(), 65538);
        QCOMPARE(peer.lineCount(), 2);
        QCOMPARE(hexText(peer.frames().last().bytes), "01 E3 00 02 71 EF");
        QCOMPARE(peer.receivedData(), image);
        QCOMPARE(rig.progress.last(), 100);
        QVERIFY(rig.session.buttons().burn);
    }
};

QTEST_GUILESS_MAIN(TestUpgradeLargeImage)
#include "tst_upgradelargeimage.moc"
