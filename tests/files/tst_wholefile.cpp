/*
 * Checks that saving a file whole replaces it only when every byte reaches the disk.
 * `saveFileWhole`, a `WholeFileWriter` used through open, write, an optional flush, then a single
 * commit or cancel, and `commitWholeFiles` for several writers at once are exercised here. A
 * `FileSizeLimit` held in a scope makes writes fail at a write or at the flush, and the tests then
 * check that the earlier bytes are still in place. All tests share one temporary folder, each with
 * its own file names, so that `filesBeside` can show that no temporary or moved-aside file stays
 * behind.
 */
#include "FileSizeLimit.h"
#include "WholeFile.h"
#include "WholeFileGroup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// Saving a file whole: under a file-size limit (as on a full disk) the save
// fails, the earlier file keeps its bytes and no temporary file stays.

class TestWholeFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every test file lives in the shared temporary folder, so names must differ between tests and
    // data rows, or the listings in `filesBeside` would see files left by earlier cases.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        // A missing or unreadable file reads as an empty array, so a comparison with non-empty
        // expected bytes fails instead of stopping the test run.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QByteArray pattern(int size)
    {
        // Fills the bytes with a repeating a to z cycle, for example `pattern(28)` ends in "yzab",
        // so a truncated or shifted copy differs from the expected bytes.
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 26);
        return bytes;
    }

    QStringList filesBeside(const QString& stem) const
    {
        // Lists every plain file whose name starts with the stem, hidden and system ones included,
        // so a leftover that starts with that stem is also caught.
        return QDir(m_dir.path()).entryList({stem + "*"}, QDir::Files | QDir::Hidden | QDir::System);
    }

private slots:
    // Every test writes into this folder, so a folder that cannot be created stops the run here.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void saves_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("fromDevice");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("below the write buffer") << 5000 << false;
        QTest::newRow("beyond the write buffer") << 100000 << false;
        QTest::newRow("copied from a device") << 200000 << true;
    }

    void saves()
    {
        QFETCH(int, size);
        QFETCH(bool, fromDevice);
        // Size and source go into the name, so each data row replaces its own file.
        const QString file = path(QStringLiteral("new-%1-%2.bin").arg(size).arg(fromDevice));
        // Writing an earlier file first makes the save below a replacement rather than a first
        // creation.
        QVERIFY(saveFileWhole(file, QByteArray("earlier")));
        const QByteArray later = pattern(size);
        QString error;
        if (fromDevice) {
            QBuffer source;
            source.setData(later);
            QVERIFY(source.open(QIODevice::ReadOnly));
            // The same bytes arrive through the overload that reads from an open device.
            QVERIFY(saveFileWhole(file, source, &error));
        } else {
            QVERIFY(saveFileWhole(file, later, &error));
        }
        QVERIFY(error.isEmpty());
        QCOMPARE(contents(file), later);
        // The target must be the only file left with that name prefix.
        QCOMPARE(filesBeside(QFileInfo(file).fileName()), QStringList{QFileInfo(file).fileName()});
    }

    void aFailedWriteKeepsTheEarlierFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("fromDevice");
        // 5000 bytes stay in the write buffer until the flush, which is
        // where the limit strikes; 100000 bytes fail at a write.
        QTest::newRow("fails at the flush") << 5000 << false;
        // 100000 bytes exceed the 1000-byte limit while writing, before any flush.
        QTest::newRow("fails at a write") << 100000 << false;
        QTest::newRow("copied, fails at the flush") << 5000 << true;
        QTest::newRow("copied, fails at a write") << 100000 << true;
    }

    void aFailedWriteKeepsTheEarlierFile()
    {
        QFETCH(int, size);
        QFETCH(bool, fromDevice);
        const QString name = QStringLiteral("kept-%1-%2.bin").arg(size).arg(fromDevice);
        const QString file = path(name);
        const QByteArray earlier = pattern(300);
        QVERIFY(saveFileWhole(file, earlier));

        bool saved = true;
        QString error;
        {
            // The limit lasts only for this block, around the save alone, so the earlier file
            // written above is unaffected.
            FileSizeLimit limit(1000);
            // If the limit could not be set, the save would succeed and the failure below would be
            // misleading; checking here names the real cause.
            QVERIFY(limit.isSet());
            if (fromDevice) {
                QBuffer source;
                source.setData(pattern(size));
                QVERIFY(source.open(QIODevice::ReadOnly));
                saved = saveFileWhole(file, source, &error);
            } else {
                saved = saveFileWhole(file, pattern(size), &error);
            }
        }
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        // The earlier file holds 300 bytes, written before the limit, and must come back
        // unchanged.
        QCOMPARE(contents(file), earlier);
        QCOMPARE(filesBeside(name), QStringList{name});
    }

    void aFolderThatDoesNotExistFails()
    {
        QString error;
        // The parent folders are not created, so the save must fail and leave nothing at that
        // path.
        QVERIFY(!saveFileWhole(path("no/such/folder/f.txt"), QByteArray("x"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path("no/such/folder/f.txt")));
    }

    void writerPiecesAndCancel()
    {
        const QString file = path("pieces.txt");
        {
            WholeFileWriter writer(file);
            QVERIFY(writer.open());
            QVERIFY(writer.write(QByteArray("one ")));
            QVERIFY(writer.write("two", 3));
            QVERIFY(writer.commit());
            // A second commit returns false.
            QVERIFY(!writer.commit()); // once only
        }
        QCOMPARE(contents(file), QByteArray("one two"));
        {
            WholeFileWriter writer(file);
            QVERIFY(writer.open());
            QVERIFY(writer.write(QByteArray("dropped")));
            writer.cancel();
            // Once cancelled, commit refuses and the file keeps "one two".
            QVERIFY(!writer.commit());
        }
        {
            // Destroying an uncommitted writer must drop its bytes and its temporary file.
            WholeFileWriter writer(file); // never committed
            QVERIFY(writer.open());
            QVERIFY(writer.write(QByteArray("dropped too")));
        }
        QCOMPARE(contents(file), QByteArray("one two"));
        // None of the three writers may leave a file beside the target.
        QCOMPARE(filesBeside("pieces"), QStringList{"pieces.txt"});
    }

    // Several files put in place together: each is flushed and checked
    // first, and only when all are whole are they committed.
    void flushChecksWithoutPuttingInPlace_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("whole");
        // A limit of 0 means no `FileSizeLimit` is created, so the flush runs without a limit.
        QTest::newRow("no limit") << 0 << true;
        // 5000 bytes stay in the write buffer: the limit strikes at the flush.
        QTest::newRow("fails at the flush") << 1000 << false;
    }

    void flushChecksWithoutPuttingInPlace()
    {
        QFETCH(int, limit);
        QFETCH(bool, whole);
        const QString name = QStringLiteral("flushed-%1.bin").arg(limit);
        const QString file = path(name);
        const QByteArray earlier = pattern(300);
        QVERIFY(saveFileWhole(file, earlier));
        const QByteArray later = pattern(5000);

        WholeFileWriter writer(file);
        QVERIFY(writer.open());
        QVERIFY(writer.write(later));
        bool flushed = false;
        {
            std::unique_ptr<FileSizeLimit> lowered;
            if (limit > 0) {
                // `rlim_t` is the type of a process resource limit.
                lowered = std::make_unique<FileSizeLimit>(rlim_t(limit));
                QVERIFY(lowered->isSet());
            }
            flushed = writer.flush();
        }
        QCOMPARE(flushed, whole);
        // `hasFailed` must agree with what the flush returned.
        QCOMPARE(writer.hasFailed(), !whole);
        // Flushed or not, the earlier file is still the one in place.
        QCOMPARE(contents(file), earlier);
        if (!whole) {
            QVERIFY(!writer.errorString().isEmpty());
            QCOMPARE(filesBeside(name), QStringList{name}); // the temporary file is gone
            // After a failed flush, commit refuses and the earlier bytes stay.
            QVERIFY(!writer.commit());
            QCOMPARE(contents(file), earlier);
            return;
        }
        QVERIFY(writer.commit());
        QCOMPARE(contents(file), later);
        QCOMPARE(filesBeside(name), QStringList{name});
    }

    void cancelAfterFlushKeepsTheEarlierFile()
    {
        const QString file = path("flushed-then-cancelled.txt");
        QVERIFY(saveFileWhole(file, QByteArray("earlier")));
        WholeFileWriter writer(file);
        QVERIFY(writer.open());
        QVERIFY(writer.write(QByteArray("later")));
        QVERIFY(writer.flush());
        writer.cancel();
        QVERIFY(!writer.commit());
        QCOMPARE(contents(file), QByteArray("earlier"));
        QCOMPARE(filesBeside("flushed-then-cancelled"), QStringList{"flushed-then-cancelled.txt"});
    }

    void aWriteBeforeOpenFails()
    {
        const QString file = path("unopened.txt");
        WholeFileWriter writer(file);
        QVERIFY(!writer.write(QByteArray("x")));
        QVERIFY(writer.hasFailed());
        // Either `open` refuses after the failed write, or `commit` refuses; both paths must leave
        // no file.
        QVERIFY(!writer.open() || !writer.commit());
        QVERIFY(!QFile::exists(file));
    }

    // Three files put in place as one record. A folder that appears in
    // place of one of them once the writers are open makes its rename
    // fail: the files already put in place give way to the earlier ones
    // again, byte for byte. A file that is not whole stops everything
    // before anything moves.
    void filesPutInPlaceTogether_data()
    {
        QTest::addColumn<int>("blocked"); // the file whose rename fails; -1: none
        QTest::addColumn<int>("cutShort"); // the file written beyond the size limit; -1: none
        QTest::newRow("all in place") << -1 << -1;
        QTest::newRow("the first rename fails") << 0 << -1;
        QTest::newRow("the second rename fails") << 1 << -1;
        QTest::newRow("the third rename fails") << 2 << -1;
        QTest::newRow("the third is not whole") << -1 << 2;
    }

    void filesPutInPlaceTogether()
    {
        QFETCH(int, blocked);
        QFETCH(int, cutShort);
        // Each row gets its own stem, for example blocked 1 with cutShort -1 gives "record20", so
        // the listings of different rows never overlap.
        const QString stem = QStringLiteral("record%1%2").arg(blocked + 1).arg(cutShort + 1);
        const QStringList names = {stem + ".dat", stem + ".hdr", stem + ".cfg"};
        QMap<QString, QByteArray> earlier;
        for (int i = 0; i < names.size(); ++i) {
            // Where the folder will stand there is no earlier file.
            if (i == blocked)
                continue;
            earlier[names.at(i)] = "earlier " + names.at(i).toUtf8();
            QVERIFY(saveFileWhole(path(names.at(i)), earlier[names.at(i)]));
        }
        std::vector<std::unique_ptr<WholeFileWriter>> writers;
        QVector<WholeFileWriter*> files;
        for (int i = 0; i < names.size(); ++i) {
            writers.push_back(std::make_unique<WholeFileWriter>(path(names.at(i))));
            files << writers.back().get();
            QVERIFY(files.last()->open());
            // The cut-short file gets 5000 unflushed bytes, so the limit set later around the
            // commit strikes while the group is committed. The other files are flushed before the
            // limit, and their short texts fit under 1000 bytes anyway.
            QVERIFY(files.last()->write(i == cutShort ? pattern(5000) : "later " + names.at(i).toUtf8()));
            if (i != cutShort)
                QVERIFY(files.last()->flush());
        }
        if (blocked >= 0)
            QVERIFY(QDir().mkdir(path(names.at(blocked))));

        bool placed = true;
        QString error;
        {
            // The limit covers the group commit alone, so only unflushed data meets it.
            FileSizeLimit limit(1000);
            QVERIFY(limit.isSet());
            placed = commitWholeFiles(files, &error);
        }
        const bool failing = blocked >= 0 || cutShort >= 0;
        QCOMPARE(placed, !failing);
        // The `QMap` keys come out sorted and hold only the files that had earlier contents.
        QStringList expectedFiles = earlier.keys();
        if (!failing) {
            QVERIFY(error.isEmpty());
            for (const QString& name : names)
                QCOMPARE(contents(path(name)), "later " + name.toUtf8());
            expectedFiles = names;
        } else {
            // The error must begin with the failing file's full path followed by ": ".
            const int failed = blocked >= 0 ? blocked : cutShort;
            QVERIFY2(error.startsWith(path(names.at(failed)) + ": "), qPrintable(error));
            for (auto it = earlier.cbegin(); it != earlier.cend(); ++it)
                QCOMPARE(contents(path(it.key())), it.value());
            // After the group fails, no single writer may still commit on its own.
            for (WholeFileWriter* file : qAsConst(files))
                QVERIFY(!file->commit());
        }
        if (blocked >= 0)
            QVERIFY(QFileInfo(path(names.at(blocked))).isDir());
        // No temporary and no moved-aside file stays.
        expectedFiles.sort();
        // Sorted to match the name order in which the folder listing is compared.
        QCOMPARE(filesBeside(stem), expectedFiles);
    }

    // One of the files is a link to a file in another folder: the new file
    // goes where the link points, as one file alone would, and the link
    // stays; when a later file fails, the linked file keeps its bytes.
    void aLinkedFileIsReplacedWhereItPoints_data()
    {
        QTest::addColumn<bool>("laterFails");
        QTest::newRow("all in place") << false;
        QTest::newRow("the file after it fails") << true;
    }

    void aLinkedFileIsReplacedWhereItPoints()
    {
        QFETCH(bool, laterFails);
        const QString stem = laterFails ? QStringLiteral("linkfail") : QStringLiteral("linkok");
        const QString elsewhere = path(stem + "_elsewhere");
        // A second folder holds the real .hdr file that the link will point to.
        QVERIFY(QDir().mkpath(elsewhere));
        const QString linked = elsewhere + "/" + stem + ".hdr";
        QVERIFY(saveFileWhole(linked, "earlier hdr"));
        QVERIFY(saveFileWhole(path(stem + ".dat"), "earlier dat"));
        // Makes `stem.hdr` in the test folder a symbolic link to the file in the other folder.
        QVERIFY(QFile::link(linked, path(stem + ".hdr")));
        const QStringList names = {stem + ".dat", stem + ".hdr", stem + ".cfg"};
        std::vector<std::unique_ptr<WholeFileWriter>> writers;
        QVector<WholeFileWriter*> files;
        for (const QString& name : names) {
            writers.push_back(std::make_unique<WholeFileWriter>(path(name)));
            files << writers.back().get();
            QVERIFY(files.last()->open());
            QVERIFY(files.last()->write("later " + name.toUtf8()));
        }
        if (laterFails)
            QVERIFY(QDir().mkdir(path(stem + ".cfg")));

        // The group commit is called here without an error string.
        QCOMPARE(commitWholeFiles(files), !laterFails);
        // The link itself must survive, still pointing at the same target.
        QCOMPARE(QFileInfo(path(stem + ".hdr")).symLinkTarget(), linked);
        QCOMPARE(contents(linked), laterFails ? QByteArray("earlier hdr") : "later " + names.at(1).toUtf8());
        QCOMPARE(contents(path(stem + ".dat")), laterFails ? QByteArray("earlier dat") : "later " + names.at(0).toUtf8());
        // Only the linked file may remain in the other folder, with no temporary or moved-aside
        // file beside it.
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{stem + ".hdr"});
        QStringList expected = {stem + ".dat", stem + ".hdr"};
        if (!laterFails)
            expected.prepend(stem + ".cfg");
        // When .cfg is blocked it is a folder and is not listed. Otherwise it sorts first, before
        // .dat and .hdr, hence the prepend.
        QCOMPARE(filesBeside(stem + "."), expected);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
