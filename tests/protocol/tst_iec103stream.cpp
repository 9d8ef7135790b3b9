/*
 * Checks how IEC103MessageDispatcher cuts a byte stream into ASDUs, and when it holds, joins or
 * drops a partial frame. cutsTheStream feeds hex blocks to splitAsduStream and compares what each
 * block completes. The other slots feed processData and check the signals through SignalRecorder
 * and the warnings through LogCapture. A true second argument to processData marks a block as one
 * whole ASDU. setAddress and resetStream let the next answer be read on its own, and
 * setStreamTimeout sets how long a partial frame may wait. The time-out slots wait with
 * QTest::qWait, so they take seconds to run.
 */
#include "HexText.h"
#include "IEC103MessageDispatcher.h"
#include "LogCapture.h"
#include "SignalRecorder.h"

#include <QTest>

namespace {

// Complete answers as spaced hex text, which the rows below join and cut; the signal checks
// further down show that kFloat yields protectValueReady([1];[1.5]) and kTwoItems yields
// protectNameReady([1|2];[Ia|U]).
const char* const kFloat = "0A 81 2A 01 FE F1 07 01 06 01 01 07 04 01 00 00 C0 3F";
const char* const kTwoItems = "0A 81 2A 01 FE F1 07 02 06 01 0A 01 02 01 49 61 06 02 0A 01 01 01 55";
// Eight bytes long, as the row "NGD 0 is 8 bytes long" expects, so it is shorter than any
// item-carrying ASDU 10 here.
const char* const kEmpty = "0A 81 2A 01 FE F1 07 00";
const char* const kIdent = "05 81 03 01 FE 04 02 41 42 43 00 00 56 31 2E 30 00 34 12";
const char* const kValues = "1E 81 1F 01 FE 00 00 00 02 00 03 03 00 00 00 01 00 FF FF 00 80";
const char* const kChannelEnd = "1F 81 1F 01 FE 00 25 00 02 00 03";
const char* const kList = "17 02 1F 01 FE 00 01 00 00 A0 4F 28 0F 0E 0C 1A 02 01 00 00 00 00 00 01 01 00";
// Only six bytes, fewer than the seven that other starts are held for, yet the rows below expect
// it handed on at once.
const char* const kEmptyList = "17 00 1F 01 FE 00";
const char* const kTags = "1D 81 1F 01 FE 00 00 00 02 0A 00 00 03 01 2C 01 00 07 00";
const char* const kTagsEnd = "1F 81 1F 01 FE 00 28 00 02 00 00";
const char* const kSelected = "1A 81 1F 01 FE 00 00 01 02 00 03 00 04 10 27 64 00 A0 4F 28 0F";
const char* const kChannelReady = "1B 81 1F 01 FE 00 00 01 02 00 03 00 00 C8 42 33 33 E7 42 00 00 00 3F";
const char* const kTagsReady = "1C 81 1F 01 FE 00 00 00 02 01";

// Joins hex texts with single spaces, so several answers become one block; the slots turn the text
// into bytes with hex().
QString cat(std::initializer_list<const char*> parts)
{
    QStringList list;
    for (const char* part : parts)
        list << QString::fromLatin1(part);
    return list.join(QLatin1Char(' '));
}

} // namespace

class TestIec103Stream : public QObject
{
    Q_OBJECT

private slots:
    // Blocks in, in order; for each block the ASDUs it completes, joined by " / ".
    void cutsTheStream_data()
    {
        // Each row feeds its blocks in turn to one engine and expects one cuts entry per block; an
        // empty entry means the block completed nothing yet.
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<QStringList>("cuts");

        QTest::newRow("two ASDU 10 in one block")
            << QStringList{cat({kFloat, kTwoItems})} << QStringList{cat({kFloat}) + " / " + kTwoItems};
        // kFloat plus the first 11 bytes of kTwoItems give kFloat alone; the held 11 bytes join
        // the next block to give kTwoItems whole.
        QTest::newRow("one and a half, then the rest")
            << QStringList{cat({kFloat, "0A 81 2A 01 FE F1 07 02 06 01 0A"}), "01 02 01 49 61 06 02 0A 01 01 01 55"}
            << QStringList{kFloat, kTwoItems};
        QTest::newRow("NGD 0 is 8 bytes long") << QStringList{cat({kEmpty, kFloat})}
                                               << QStringList{QString(kEmpty) + " / " + kFloat};
        // The first two blocks complete nothing, so the third (two bytes) must release every byte
        // held since the start.
        QTest::newRow("second item header not yet complete")
            << QStringList{"0A 81 2A 01 FE F1 07 02 06 01 0A 01 02 01 49 61 06 02 0A 01", "01", "01 55"}
            << QStringList{"", "", kTwoItems};
        QTest::newRow("item data not yet complete")
            << QStringList{"0A 81 2A 01 FE F1 07 01 06 01 01 07 04 01 00 00", "C0 3F"} << QStringList{"", kFloat};
        // In all three "7 bytes wait" rows seven bytes are held whatever they start with; the
        // eighth byte releases them, and garbage is then handed on as one piece.
        QTest::newRow("7 bytes wait, ASDU 10") << QStringList{"0A 81 2A 01 FE F1 07", "00"} << QStringList{"", kEmpty};
        QTest::newRow("7 bytes wait, identification")
            << QStringList{"05 81 03 01 FE 04 02", "41 42 43 00 00 56 31 2E 30 00 34 12"} << QStringList{"", kIdent};
        QTest::newRow("7 bytes wait, garbage") << QStringList{"FF 00 11 22 33 44 55", "66"}
                                               << QStringList{"", "FF 00 11 22 33 44 55 66"};
        QTest::newRow("identification taken whole") << QStringList{kIdent} << QStringList{kIdent};
        // An identification start is not measured, so it takes the rest of the block, kFloat
        // included; an ASDU 10 first is measured, as the next row shows.
        QTest::newRow("unknown start takes the whole block, two ASDUs in it")
            << QStringList{cat({kIdent, kFloat})} << QStringList{cat({kIdent, kFloat})};
        QTest::newRow("identification after an ASDU 10") << QStringList{cat({kFloat, kIdent})}
                                                         << QStringList{QString(kFloat) + " / " + kIdent};
        // Nine garbage bytes come out in one piece, and kFloat in the next block is not joined to
        // them.
        QTest::newRow("garbage, then an answer") << QStringList{"DE AD BE EF 00 11 22 33 44", kFloat}
                                                 << QStringList{"DE AD BE EF 00 11 22 33 44", kFloat};
        QTest::newRow("ASDU 30 with n = 3 is 21 bytes, then the channel end")
            << QStringList{cat({kValues, kChannelEnd})} << QStringList{QString(kValues) + " / " + kChannelEnd};
        // Twelve bytes are held until the rest of the values arrive, and so are twenty bytes of
        // the 21 in the next row.
        QTest::newRow("ASDU 30 waits for its count") << QStringList{"1E 81 1F 01 FE 00 00 00 02 00 03 03", "00 00 00 01 00 FF FF 00 80"}
                                                     << QStringList{"", kValues};
        QTest::newRow("ASDU 30 waits for its values") << QStringList{"1E 81 1F 01 FE 00 00 00 02 00 03 03 00 00 00 01 00 FF FF 00", "80"}
                                                      << QStringList{"", kValues};
        QTest::newRow("ASDU 23 counts its records") << QStringList{cat({kList, kFloat})}
                                                    << QStringList{QString(kList) + " / " + kFloat};
        QTest::newRow("ASDU 23 without records, alone") << QStringList{kEmptyList} << QStringList{kEmptyList};
        QTest::newRow("ASDU 23 without records, then another list")
            << QStringList{cat({kEmptyList, kList})} << QStringList{QString(kEmptyList) + " / " + kList};
        // Lists and tags are not waited for: a count that overstates, or
        // garbage that looks like one, must not hold back what follows.
        QTest::newRow("a cut ASDU 23 is handed on whole")
            << QStringList{"17 02 1F 01 FE 00 01 00 00 A0 4F 28 0F 0E 0C 1A 02 01 00 00", "00 00 00 01 01 00"}
            << QStringList{"17 02 1F 01 FE 00 01 00 00 A0 4F 28 0F 0E 0C 1A 02 01 00 00", ""};
        // The count promises more than the 16 bytes hold, yet the piece is handed on at once and
        // kIdent in the next block stays separate.
        QTest::newRow("ASDU 23 that overstates its records")
            << QStringList{"17 02 1F 01 FE 00 01 00 00 A0 4F 28 0F 0E 0C 1A", kIdent}
            << QStringList{"17 02 1F 01 FE 00 01 00 00 A0 4F 28 0F 0E 0C 1A", kIdent};
        QTest::newRow("garbage starting 17 does not wait")
            << QStringList{"17 40 AA BB CC DD EE FF", kIdent} << QStringList{"17 40 AA BB CC DD EE FF", kIdent};
        QTest::newRow("garbage starting 1D does not wait")
            << QStringList{"1D 81 00 00 00 00 00 00 FF", kFloat} << QStringList{"1D 81 00 00 00 00 00 00 FF", kFloat};
        // Exactly eight bytes starting 1D are handed on whole, like the nine-byte row above;
        // neither holds back kFloat.
        QTest::newRow("8 bytes starting 1D are taken whole")
            << QStringList{"1D 81 00 00 00 00 00 00", kFloat} << QStringList{"1D 81 00 00 00 00 00 00", kFloat};
        QTest::newRow("ASDU 29 counts its entries, then the tag end")
            << QStringList{cat({kTags, kTagsEnd})} << QStringList{QString(kTags) + " / " + kTagsEnd};
        QTest::newRow("a cut ASDU 29 is handed on whole")
            << QStringList{"1D 81 1F 01 FE 00 00 00 02 0A 00 00 03 01 2C", "01 00 07 00"}
            << QStringList{"1D 81 1F 01 FE 00 00 00 02 0A 00 00 03 01 2C", ""};
        // The fixed disturbance answers are cut at their length, so the
        // answers a device writes right behind them are not lost.
        QTest::newRow("ASDU 26 is 21 bytes, then an answer")
            << QStringList{cat({kSelected, kFloat})} << QStringList{QString(kSelected) + " / " + kFloat};
        QTest::newRow("ASDU 27 is 23 bytes, then the values and the channel end")
            << QStringList{cat({kChannelReady, kValues, kChannelEnd})}
            << QStringList{QString(kChannelReady) + " / " + kValues + " / " + kChannelEnd};
        QTest::newRow("ASDU 28 is 10 bytes, then the tags and the tag end")
            << QStringList{cat({kTagsReady, kTags, kTagsEnd})}
            << QStringList{QString(kTagsReady) + " / " + kTags + " / " + kTagsEnd};
        // Twenty bytes, one short of an ASDU 26, go on as one piece; kFloat in the next block is
        // cut on its own.
        QTest::newRow("a short ASDU 26 is handed on whole")
            << QStringList{"1A 81 1F 01 FE 00 00 01 02 00 03 00 04 10 27 64 00 A0 4F 28", kFloat}
            << QStringList{"1A 81 1F 01 FE 00 00 01 02 00 03 00 04 10 27 64 00 A0 4F 28", kFloat};
        // The 15-byte head goes on at once, so the eight remaining bytes come out as a piece of
        // their own rather than being joined to it.
        QTest::newRow("a cut ASDU 27 is handed on whole")
            << QStringList{"1B 81 1F 01 FE 00 00 01 02 00 03 00 00 C8 42", "33 33 E7 42 00 00 00 3F"}
            << QStringList{"1B 81 1F 01 FE 00 00 01 02 00 03 00 00 C8 42", "33 33 E7 42 00 00 00 3F"};
        QTest::newRow("three answers in one block")
            << QStringList{cat({kTags, kValues, kFloat})}
            << QStringList{QString(kTags) + " / " + kValues + " / " + kFloat};
        // Seven blocks, the longest eight bytes: only the last completes kFloat, so the buffer
        // keeps growing until then.
        QTest::newRow("one byte at a time") << QStringList({"0A", "81", "2A 01 FE F1", "07", "01 06 01 01 07 04 01 00", "00 C0", "3F"})
                                            << QStringList({"", "", "", "", "", "", kFloat});
    }

    // The expected text is parsed with hex() and printed back with hexText(), and SkipEmptyParts
    // turns "" into an empty list, so a block that completed nothing compares as an empty string.
    void cutsTheStream()
    {
        QFETCH(QStringList, blocks);
        QFETCH(QStringList, cuts);
        // One engine serves every block of the row, so bytes held after one block carry into the
        // next.
        IEC103MessageDispatcher engine;
        QStringList got;
        for (const QString& block : blocks) {
            QStringList asdus;
            for (const QByteArray& asdu : engine.splitAsduStream(hex(block)))
                asdus << hexText(asdu);
            got << asdus.join(QStringLiteral(" / "));
        }
        // Compare as ASDU lists, so the expected cuts may be written with any spacing.
        QCOMPARE(got.size(), cuts.size());
        for (int i = 0; i < cuts.size(); ++i) {
            QStringList want;
            for (const QString& part : cuts.at(i).split(QStringLiteral(" / "), Qt::SkipEmptyParts))
                want << hexText(hex(part));
            QCOMPARE(got.at(i), want.join(QStringLiteral(" / ")));
        }
    }

    // kFloat is split into 10 held bytes and 8 later ones; the whole kTwoItems in between is
    // decoded at once, and the last 8 bytes still complete kFloat, which is why the name signal
    // comes first.
    void wholeAsdusBypassTheStream()
    {
        IEC103MessageDispatcher engine;
        engine.setAddress(1);
        SignalRecorder recorder(&engine);
        const QByteArray stream = hex(kFloat);
        engine.processData(stream.left(10), false);
        // A serial block is one ASDU, whatever waits in the stream buffer.
        engine.processData(hex(kTwoItems), true);
        engine.processData(stream.mid(10), false);
        QCOMPARE(recorder.texts(), QStringList({"protectNameReady([1|2];[Ia|U])", "protectValueReady([1];[1.5])"}));
    }

    void aNewLinkDropsThePartialAsdu_data()
    {
        // Partial frames left in the buffer when a new link comes up.
        QTest::addColumn<QString>("leftOver");
        QTest::newRow("ASDU 10 header") << "0A 81 2A 01 FE F1 07 02 06 01 0A 01 02 01 49";
        QTest::newRow("a few bytes") << "0A 81 2A";
        QTest::newRow("ASDU 30 waiting for values") << "1E 81 1F 01 FE 00 00 00 02 00 03 FF 00";
    }

    void aNewLinkDropsThePartialAsdu()
    {
        QFETCH(QString, leftOver);
        LogCapture log;
        IEC103MessageDispatcher engine;
        engine.setAddress(1);
        SignalRecorder recorder(&engine);
        // A partial frame alone emits nothing.
        engine.processData(hex(leftOver), false);
        QCOMPARE(recorder.count(), 0);

        // The main window sets the address each time a link has come up.
        engine.setAddress(1);
        // deviceInfoReady alone shows the left-over bytes were not put in front of kIdent.
        engine.processData(hex(kIdent), false);
        QCOMPARE(recorder.texts(), QStringList{"deviceInfoReady(ABC;V1.0;4660;-1;-1)"});

        // The same drop, this time through resetStream instead of setAddress.
        engine.processData(hex(leftOver), false);
        engine.resetStream();
        engine.processData(hex(kFloat), false);
        QCOMPARE(recorder.texts().last(), QStringLiteral("protectValueReady([1];[1.5])"));
        // Both drops are silent, unlike the time-out drop, which warns.
        QVERIFY(log.messages(QtWarningMsg).isEmpty());
    }

    // A frame whose own bytes promise more than ever comes: once it has
    // waited longer than the stream time-out, the next data drop it (with
    // its bytes in hex) and are read on their own.
    void aStalePartialAsduIsDropped_data()
    {
        // Each row promises more bytes than it holds, so it would wait forever without the
        // time-out.
        QTest::addColumn<QString>("partial");
        QTest::newRow("ASDU 10, items cut") << "0A 81 2A 01 FE F1 07 02 06 01 0A 01 02 01 49";
        QTest::newRow("ASDU 10, 8 bytes") << "0A 81 2A 01 FE F1 07 01";
        QTest::newRow("ASDU 30, values cut") << "1E 81 1F 01 FE 00 00 00 02 00 03 FF 00";
        QTest::newRow("ASDU 30, 8 bytes") << "1E 81 1F 01 FE 00 00 00";
        QTest::newRow("a few bytes") << "0A 81 2A";
    }

    void aStalePartialAsduIsDropped()
    {
        QFETCH(QString, partial);
        LogCapture log;
        IEC103MessageDispatcher engine;
        engine.setAddress(1);
        // A 100 ms time-out and a 250 ms wait leave a 150 ms margin for a busy machine.
        engine.setStreamTimeout(100);
        SignalRecorder recorder(&engine);
        engine.processData(hex(partial), false);
        QTest::qWait(250);
        engine.processData(hex(kFloat), false);
        QCOMPARE(recorder.texts(), QStringList{"protectValueReady([1];[1.5])"});
        // The warning names the dropped bytes exactly, so nothing beyond the partial frame went
        // with it.
        QCOMPARE(log.messages(QtWarningMsg), QStringList{"Incomplete frame dropped: " + hexText(hex(partial))});
        // Nothing is left behind: the next answer is read at once.
        engine.processData(hex(kTwoItems), false);
        QCOMPARE(recorder.texts().last(), QStringLiteral("protectNameReady([1|2];[Ia|U])"));
    }

    // Answers that came while a stuck frame waited went into it and end
    // with it; the time-out counts from the stuck frame's first bytes. The
    // answers come two seconds before the time-out, so that a busy machine
    // cannot make them late; the next data come after it counted from the
    // stuck frame, not counted from the answers.
    void answersBehindAStuckFrameEndWithIt()
    {
        LogCapture log;
        IEC103MessageDispatcher engine;
        engine.setAddress(1);
        engine.setStreamTimeout(3000);
        SignalRecorder recorder(&engine);
        // Eight bytes that promise one item which never comes.
        engine.processData(hex("0A 81 2A 01 FE F1 07 01"), false);
        QTest::qWait(1000);
        engine.processData(hex(kTwoItems), false);
        QCOMPARE(recorder.count(), 0);
        // kFloat arrives about 3500 ms after the stuck frame's first bytes but only about 2500 ms
        // after kTwoItems; the drop shows the clock ran from the stuck frame.
        QTest::qWait(2500);
        engine.processData(hex(kFloat), false);
        QCOMPARE(recorder.texts(), QStringList{"protectValueReady([1];[1.5])"});
        QCOMPARE(log.messages(QtWarningMsg).size(), 1);
        // One warning whose hex ends with kTwoItems shows the answers were dropped inside the
        // stuck frame, not read on their own.
        QVERIFY(log.messages(QtWarningMsg).at(0).endsWith(hexText(hex(kTwoItems))));
    }

    // Parts that come within the time-out are joined, also when their
    // whole takes longer: each ASDU's time counts from its own first bytes.
    // Each wait is 1.9 s shorter than the time-out, so that a busy
    // machine cannot make a part late; the two together are longer.
    void partsWithinTheTimeOutAreJoined()
    {
        LogCapture log;
        IEC103MessageDispatcher engine;
        engine.setAddress(1);
        // At 0 ms come 10 bytes of kTwoItems; at 2100 ms its rest and 9 bytes of kFloat,
        // completing kTwoItems and starting kFloat's own clock; at 4200 ms kFloat's rest comes
        // 2100 ms into that clock, under 4000, though 4200 ms after the first bytes.
        engine.setStreamTimeout(4000);
        SignalRecorder recorder(&engine);
        const QByteArray first = hex(kTwoItems);
        const QByteArray second = hex(kFloat);
        engine.processData(first.left(10), false);
        QTest::qWait(2100);
        engine.processData(first.mid(10) + second.left(9), false);
        QTest::qWait(2100);
        engine.processData(second.mid(9), false);
        QCOMPARE(recorder.texts(), QStringList({"protectNameReady([1|2];[Ia|U])", "protectValueReady([1];[1.5])"}));
        QVERIFY(log.messages(QtWarningMsg).isEmpty());
    }

    // The real time-out: 3000 ms.
    void theStreamTimeOutIsThreeSeconds()
    {
        LogCapture log;
        IEC103MessageDispatcher engine;
        // The default holds without any setStreamTimeout call.
        QCOMPARE(engine.streamTimeout(), 3000);
        engine.setAddress(1);
        SignalRecorder recorder(&engine);
        const QByteArray answer = hex(kTwoItems);
        // Within it the parts are joined ...
        engine.processData(answer.left(12), false);
        // 1500 ms is half the time-out, so the 12-byte head is still kept.
        QTest::qWait(1500);
        engine.processData(answer.mid(12), false);
        QCOMPARE(recorder.texts(), QStringList{"protectNameReady([1|2];[Ia|U])"});
        // ... beyond it the short frame is dropped.
        engine.processData(hex("0A 81 2A 01 FE F1 07 01"), false);
        // 3200 ms passes the 3000 ms time-out by 200 ms, enough that the stub is surely stale.
        QTest::qWait(3200);
        engine.processData(hex(kFloat), false);
        QCOMPARE(recorder.texts().last(), QStringLiteral("protectValueReady([1];[1.5])"));
        QCOMPARE(log.messages(QtWarningMsg), QStringList{"Incomplete frame dropped: 0A 81 2A 01 FE F1 07 01"});
    }

    // Two feeds with no setAddress between them: the 12 held bytes join the rest into kTwoItems.
    void theBufferSurvivesWithoutANewLink()
    {
        IEC103MessageDispatcher engine;
        engine.setAddress(1);
        SignalRecorder recorder(&engine);
        const QByteArray stream = hex(kTwoItems);
        engine.processData(stream.left(12), false);
        engine.processData(stream.mid(12), false);
        QCOMPARE(recorder.texts(), QStringList{"protectNameReady([1|2];[Ia|U])"});
    }

    void aReceiverMayFeedTheEngineAgain()
    {
        // A modal dialog in a receiver runs the event loop, which can deliver
        // the next block while the first is still being handled.
        IEC103MessageDispatcher engine;
        engine.setAddress(1);
        SignalRecorder recorder(&engine);
        bool nested = false;
        // The receiver feeds a block from inside the value signal; the flag keeps it to one feed.
        connect(&engine, &IEC103MessageDispatcher::protectValueReady, this, [&] {
            if (nested)
                return;
            nested = true;
            engine.processData(hex("0A 81 2A 01 FE F1 07 01 06 09 0A 01 01 01 5A"), false);
        });
        // The expected order shows the nested block is decoded during the kFloat signal, and the
        // outer call then goes on to kTwoItems, which it had already cut.
        engine.processData(hex(cat({kFloat, kTwoItems})), false);
        QCOMPARE(recorder.texts(), QStringList({"protectValueReady([1];[1.5])", "protectNameReady([9];[Z])",
                                                "protectNameReady([1|2];[Ia|U])"}));
    }

    // Every cut-off piece of every answer, given as a whole ASDU, is refused
    // or decoded within its bytes (the sanitizers watch the reads).
    void shortFramesAreNeverReadPast_data()
    {
        // Each row is a complete answer whose prefixes are tried below.
        QTest::addColumn<QByteArray>("asdu");
        QTest::newRow("identification, fields")
            << hex("05 81 05 01 FE 04 02 06 00 5A 52 33 30 06 00 56 32 2E 31 04 00 EF BE 03 00 02 03 00 01");
        QTest::newRow("identification, other cause") << hex("05 81 03 01 FE 04 02 5A 52 2D 33 30 31 56 32 2E 31 30 01 02 41 42");
        QTest::newRow("group 0 acknowledgement") << hex("0A 81 28 01 FE FA 06 01 00 06 01 03 01 01 01");
        QTest::newRow("report page") << hex("0A 81 2A 01 FE F4 06 01 11 05 01 12 13 01 EA 07 0C 0E 0F 28 A0 4F FF 03 0C 00 22 6B 56 7B 00 00 00");
        QTest::newRow("fault list") << hex(kList);
        QTest::newRow("fault selection") << hex("1A 81 1F 01 FE 00 00 01 02 00 03 00 04 10 27 64 00 A0 4F 28 0F");
        QTest::newRow("channel ready") << hex("1B 81 1F 01 FE 00 00 01 02 00 03 00 00 C8 42 33 33 E7 42 00 00 00 3F");
        QTest::newRow("tags") << hex(kTags);
        QTest::newRow("tags, ASDU 31") << hex("1F 81 1F 01 FE 00 28 00 02 0A 00 00 03 01 2C 01 00 07 00");
        QTest::newRow("channel values") << hex(kValues);
        QTest::newRow("channel end") << hex(kChannelEnd);
    }

    // The slot makes no comparisons; it passes when no prefix leads to a read beyond its bytes.
    void shortFramesAreNeverReadPast()
    {
        QFETCH(QByteArray, asdu);
        // Warnings from the cut frames are captured and not checked.
        LogCapture log;
        for (int size = 0; size < asdu.size(); ++size) {
            // A fresh engine for each prefix, so no bytes carry from one size to the next.
            IEC103MessageDispatcher engine;
            engine.setAddress(1);
            // Each prefix goes in as a whole ASDU, then into the stream buffer, then eight zero
            // bytes follow it in the stream, so the parsers meet it both alone and with more data
            // behind it.
            engine.processData(asdu.left(size), true);
            engine.processData(asdu.left(size), false);
            engine.processData(QByteArray(8, '\0'), false);
        }
    }

    void cutTagAnswersAreDropped_data()
    {
        QTest::addColumn<int>("cutSize");
        // Within its second entry: no entry is made up from missing bytes.
        QTest::newRow("cut within an entry") << int(hex(kTags).size() - 1);
        QTest::newRow("5 bytes") << 5;
    }

    // A selection answer comes first; its signal is skipped by mid(1), and the two tag answers
    // that follow are read against it.
    void cutTagAnswersAreDropped()
    {
        QFETCH(int, cutSize);
        LogCapture log;
        IEC103MessageDispatcher engine;
        engine.setAddress(1);
        SignalRecorder recorder(&engine);
        engine.processData(hex("1A 81 1F 01 FE 00 00 01 02 00 03 00 04 10 27 64 00 A0 4F 28 0F"), true);
        const QByteArray tags = hex(kTags);
        // The dropped answer still uses up its phase: the next one is read as the modified states.
        engine.processData(tags.left(cutSize), true);
        engine.processData(tags, true);
        // Only the full answer yields a signal; the cut one emits nothing, and both are read
        // against the same selection.
        QCOMPARE(recorder.texts().mid(1),
                 QStringList{"faultRecordDigitalChannelModifiedValueReady([10|300];[3|7];[1|0])"});
        // The cut answer is dropped with a warning carrying its bytes, for both cut sizes.
        QCOMPARE(log.messages(QtWarningMsg),
                 QStringList{"Data too short for digital channel parsing " + hexText(tags.left(cutSize))});
    }
};

// Runs without a GUI; qWait still spins an event loop for the timed slots.
QTEST_GUILESS_MAIN(TestIec103Stream)
#include "tst_iec103stream.moc"
