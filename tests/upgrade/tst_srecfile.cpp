/*
 * Tests the S-record file check: a file is either accepted with its trimmed lines or refused with
 * one problem code, the number of the first bad line and a translated reason. Helpers build
 * well-formed records with correct count and checksum, and join writes them with a chosen line
 * end. Each row of the main table runs through both SrecFile::load on a temporary file and
 * SrecFile::fromText on the same bytes, and both must agree. Other tests cover files past 65535
 * lines, missing and unreadable paths, checkLine on its own, and the English debug log written
 * while the log view's language is Chinese or Russian.
 */
#include "LogCapture.h"
#include "SrecFile.h"
#include "Translations.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Registers the enum so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(SrecFile::Problem)

namespace {

// One record with the right count and checksum.
QString record(char type, const QByteArray& body)
{
    // The count byte covers the body plus the checksum byte; char() keeps only the low 8 bits, so
    // a body of at most 254 bytes keeps the count true (254 gives 255).
    QByteArray bytes = char(body.size() + 1) + body;
    quint8 sum = 0;
    for (const char c : bytes)
        sum += quint8(c);
    // The checksum is the one's complement of the 8-bit wrapping sum of the count and body bytes.
    bytes += char(~sum);
    // The type character follows S, then every byte as two upper-case hex digits.
    return QStringLiteral("S%1").arg(type) + QString::fromLatin1(bytes.toHex().toUpper());
}

// An S1 record whose address is written high byte first and whose data bytes are the low bytes of
// address + i; e.g. data(0x0010, 16) carries bytes 0x10 to 0x1F. Only the low 16 bits of the
// address reach the record, so 70000 writes 0x1170.
QString data(int address, int length)
{
    QByteArray body;
    body += char(address >> 8);
    body += char(address);
    for (int i = 0; i < length; ++i)
        body += char(address + i);
    return record('1', body);
}

// The end of line follows every line, the last included; the "no newline at the end" row chops it
// off again.
QByteArray join(const QStringList& lines, const QByteArray& eol = "\n")
{
    QByteArray text;
    for (const QString& line : lines)
        text += line.toLatin1() + eol;
    return text;
}

// The body is 2 + 10 + 2 = 14 bytes, so the count is 15 (0F); initTestCase pins the whole text, so
// a change to record() shows up there first.
const QString kHeader = record('0', QByteArray(2, '\0') + "hello     " + QByteArray(2, '\0'));
const QString kEnd = record('9', QByteArray(2, '\0'));

} // namespace

class TestSrecFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A static counter gives every call a new file name across all test functions and rows; an
    // empty path means the file could not be written in full.
    QString write(const QByteArray& content)
    {
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("file%1.srec").arg(++n));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Pins the exact text of kHeader.
        QCOMPARE(kHeader, "S00F000068656C6C6F202020202000003C");
    }

    void files_data()
    {
        // Rows fill "lines" only when accepted and "reason" only when refused; the other column is
        // empty.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<SrecFile::Problem>("problem");
        QTest::addColumn<int>("lineNumber");
        QTest::addColumn<QStringList>("lines");   // when accepted
        QTest::addColumn<QString>("reason");      // when refused

        const QString d1 = data(0x0000, 16);
        const QString d2 = data(0x0010, 16);
        const QStringList valid{kHeader, d1, d2, kEnd};
        // Adds a refused row: the accepted lines must come back empty.
        const auto refused = [](const char* name, const QByteArray& content, SrecFile::Problem problem,
                                int line, const QString& reason) {
            QTest::newRow(name) << content << problem << line << QStringList() << reason;
        };

        QTest::newRow("valid") << join(valid) << SrecFile::NoProblem << 0 << valid << "";
        QTest::newRow("CRLF") << join(valid, "\r\n") << SrecFile::NoProblem << 0 << valid << "";
        // The last line has no line end and must still be read.
        QTest::newRow("no newline at the end") << join(valid).chopped(1) << SrecFile::NoProblem << 0 << valid << "";
        const QStringList lower{kHeader.toLower(), d1.toLower(), kEnd};
        // Lower-case hex is accepted and the lines are kept as written, not upper-cased.
        QTest::newRow("lower case, kept") << join(lower) << SrecFile::NoProblem << 0 << lower << "";
        // White space around a line and blank lines are dropped, and the remaining lines come back
        // trimmed.
        QTest::newRow("white space and blank lines")
            << QByteArray("\n  " + kHeader.toLatin1() + " \t\r\n\n\t" + d1.toLatin1() + "\n   \n")
            << SrecFile::NoProblem << 0 << QStringList{kHeader, d1} << "";
        // The largest count: 254 body bytes give count 255, one more hex pair and the line is too
        // long.
        const QString longest = record('3', QByteArray(254, 'x'));
        QTest::newRow("longest record") << join({longest}) << SrecFile::NoProblem << 0 << QStringList{longest} << "";

        refused("empty file", "", SrecFile::NoLines, 0, "The file holds no S-record line.");
        refused("blank lines only", "\n \r\n\t\n", SrecFile::NoLines, 0, "The file holds no S-record line.");
        refused("single S", join({kHeader, "S", d1}), SrecFile::NoType, 2, "Line 2 is invalid (no type digit after S): S");
        refused("not S", join({kHeader, "X" + d1.mid(1)}), SrecFile::NotSRecord, 2,
                "Line 2 is invalid (does not start with S): X" + d1.mid(1));
        refused("type not a digit", join({"SA" + d1.mid(2)}), SrecFile::NoType, 1,
                "Line 1 is invalid (no type digit after S): SA" + d1.mid(2));
        refused("+1", join({"S1+1"}), SrecFile::NotHex, 1, "Line 1 is invalid (\"+1\" is not two hex digits): S1+1");
        refused("blank 1", join({"S113 1"}), SrecFile::NotHex, 1,
                "Line 1 is invalid (\" 1\" is not two hex digits): S113 1");
        refused("-1", join({kHeader, kHeader + "-1"}), SrecFile::NotHex, 2,
                "Line 2 is invalid (\"-1\" is not two hex digits): " + kHeader + "-1");
        refused("odd length", join({d1.chopped(1)}), SrecFile::OddLength, 1,
                "Line 1 is invalid (odd number of hex digits): " + d1.chopped(1));
        // d1 holds 19 bytes after its count (2 address, 16 data, 1 checksum); mid(4) drops "S1"
        // and the true count, so 14 (20) is one too many and 12 (18) one too few.
        refused("byte count too large", join({"S1" + QString("14") + d1.mid(4)}), SrecFile::WrongCount, 1,
                "Line 1 is invalid (byte count 20 does not match the 19 bytes after it): S114" + d1.mid(4));
        refused("byte count too small", join({"S1" + QString("12") + d1.mid(4)}), SrecFile::WrongCount, 1,
                "Line 1 is invalid (byte count 18 does not match the 19 bytes after it): S112" + d1.mid(4));
        refused("no byte count", join({"S1"}), SrecFile::WrongCount, 1, "Line 1 is invalid (no byte count): S1");
        refused("no checksum", join({"S100"}), SrecFile::WrongChecksum, 1, "Line 1 is invalid (no checksum): S100");
        // The reason names the checksum found and the one expected, both upper-case even when the
        // line was lower-case.
        refused("wrong checksum", join({kHeader, d1, kHeader.chopped(2) + "3D"}), SrecFile::WrongChecksum, 3,
                "Line 3 is invalid (checksum 3D instead of 3C): " + kHeader.chopped(2) + "3D");
        refused("wrong checksum, lower case", join({kHeader.chopped(2) + "3d"}), SrecFile::WrongChecksum, 1,
                "Line 1 is invalid (checksum 3D instead of 3C): " + kHeader.chopped(2) + "3d");
        // Blank lines count in the line number.
        refused("first bad line", join({kHeader, "", d1 + "0", "S1+1"}), SrecFile::OddLength, 3,
                "Line 3 is invalid (odd number of hex digits): " + d1 + "0");
        const QString tooLong = longest + "00";
        // The reason shows only the first 80 characters of an over-long line, then "...".
        refused("too long", join({tooLong}), SrecFile::TooLong, 1,
                "Line 1 is invalid (longer than an S-record can be): " + tooLong.left(80) + "...");
        // A line is refused as too long on its raw length before white space is trimmed, and the
        // reason then shows the trimmed text, without "...".
        const QString padded = d1 + QString(SrecFile::kMaxRawLineLength, ' ');
        refused("raw line too long", join({kHeader, padded}), SrecFile::TooLong, 2,
                "Line 2 is invalid (longer than an S-record can be): " + d1);
        // The NUL goes just before the checksum pair, so the bad pair is the NUL and the first
        // checksum digit; the expected reason keeps the NUL but not the newline.
        const QByteArray nul = (d1 + "\n").toLatin1().insert(d1.size() - 2, '\0');
        refused("NUL inside", nul, SrecFile::NotHex, 1,
                QStringLiteral("Line 1 is invalid (\"%1\" is not two hex digits): %2")
                    .arg(QString(QChar(0)) + d1.right(2).left(1), QString::fromLatin1(nul.constData(), nul.size() - 1)));
    }
    void files()
    {
        QFETCH(QByteArray, content);
        QFETCH(SrecFile::Problem, problem);
        QFETCH(int, lineNumber);
        QFETCH(QStringList, lines);
        QFETCH(QString, reason);

        // Writes the same bytes to a file so load and fromText are checked on identical content.
        const QString path = write(content);
        QVERIFY(!path.isEmpty());
        const SrecFile loaded = SrecFile::load(path);
        const SrecFile fromText = SrecFile::fromText(content);
        // Both results must match the row in every field.
        for (const SrecFile& file : {loaded, fromText}) {
            QCOMPARE(file.problem, problem);
            QCOMPARE(file.isValid(), problem == SrecFile::NoProblem);
            QCOMPARE(file.lineNumber, lineNumber);
            QCOMPARE(file.lines, lines);
            QCOMPARE(file.reason(), reason);
        }
    }

    // No number of lines is refused (the end of transmission carries the
    // count's low 16 bits), and every line is checked however many come.
    void longFiles_data()
    {
        // The counts straddle 65535 and 65536; 70000 is past both.
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("lastBroken");
        QTest::newRow("65535 lines") << 65535 << false;
        QTest::newRow("65536 lines") << 65536 << false;
        QTest::newRow("70000 lines") << 70000 << false;
        QTest::newRow("70000 lines, the last one's checksum wrong") << 70000 << true;
    }
    void longFiles()
    {
        QFETCH(int, count);
        QFETCH(bool, lastBroken);
        QByteArray content;
        // Each line from data(i, 1) is 12 characters plus a newline, so 20 per line is enough
        // room.
        content.reserve(count * 20);
        for (int i = 0; i < count - 1; ++i)
            content += data(i, 1).toLatin1() + "\n";
        QString last = data(count - 1, 1);
        if (lastBroken)
            last[last.size() - 1] = last.endsWith('0') ? '1' : '0';
        content += last.toLatin1() + "\n";

        const SrecFile file = SrecFile::load(write(content));
        if (lastBroken) {
            QCOMPARE(file.problem, SrecFile::WrongChecksum);
            // Line numbers start at 1, so the last of count lines is line count; a refused file
            // keeps no lines.
            QCOMPARE(file.lineNumber, count);
            QVERIFY(file.lines.isEmpty());
            return;
        }
        QVERIFY2(file.isValid(), qPrintable(file.reason()));
        QCOMPARE(file.lines.size(), count);
        QCOMPARE(file.lines.first(), data(0, 1));
        QCOMPARE(file.lines.last(), data(count - 1, 1));
    }

    void missingAndUnreadable()
    {
        const SrecFile missing = SrecFile::load(m_dir.filePath("nothing.srec"));
        QCOMPARE(missing.problem, SrecFile::Missing);
        QCOMPARE(missing.reason(), "The file does not exist.");
        QVERIFY(missing.lines.isEmpty());

        // A folder exists but cannot be read as a file.
        QVERIFY(QDir(m_dir.path()).mkdir("folder.srec"));
        const SrecFile folder = SrecFile::load(m_dir.filePath("folder.srec"));
        QCOMPARE(folder.problem, SrecFile::Unreadable);
        QCOMPARE(folder.reason(), "The file cannot be read.");
    }

    // checkLine checks one line without a line number; on a wrong checksum it fills the two
    // optional strings with the checksum found and the one expected.
    void checkLineAlone()
    {
        QString found;
        QString expected;
        QCOMPARE(SrecFile::checkLine(kHeader, &found, &expected), SrecFile::NoProblem);
        QCOMPARE(SrecFile::checkLine(kHeader.chopped(2) + "00", &found, &expected), SrecFile::WrongChecksum);
        QCOMPARE(found, "00");
        QCOMPARE(expected, "3C");
        // A lower-case s still counts as the start of a record, so this line reaches the hex check
        // and fails there.
        QCOMPARE(SrecFile::checkLine("s1+1"), SrecFile::NotHex);
        // An empty line does not start with S.
        QCOMPARE(SrecFile::checkLine(QString()), SrecFile::NotSRecord);
    }

    // The log is English whatever the language of the log view; a line
    // that does not start with S is logged upper-cased.
    void logLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("logged");
        // A line that does not start with S gives two debug lines: one upper-cased without a line
        // number, then one with the line number and the line as written.
        QTest::newRow("not S, lower case")
            << join({kHeader, "x1" + kHeader.mid(2).toLower()})
            << QStringList{"Invalid SREC line (does not start with 'S'): X1" + kHeader.mid(2),
                           "Invalid SREC line 2 (does not start with S): x1" + kHeader.mid(2).toLower()};
        QTest::newRow("wrong checksum")
            << join({kHeader.chopped(2) + "3D"})
            << QStringList{"Invalid SREC line 1 (checksum 3D instead of 3C): " + kHeader.chopped(2) + "3D"};
        QTest::newRow("not two hex digits") << join({"S1+1"})
                                            << QStringList{"Invalid SREC line 1 (\"+1\" is not two hex digits): S1+1"};
        // Far past the 16 bits of the end of transmission's count.
        QByteArray many;
        for (int i = 0; i < 70000; ++i)
            many += data(i, 1).toLatin1() + "\n";
        // The 70001st line, past the 16 bits of the end-of-transmission count; its checksum is
        // swapped between 00 and 01, so it is wrong whatever the right value was.
        const QString last = data(70000, 1);
        const QString sum = last.right(2);
        const QString broken = last.chopped(2) + (sum == "00" ? "01" : "00");
        QTest::newRow("wrong checksum on line 70001")
            << many + broken.toLatin1() + "\n"
            << QStringList{QStringLiteral("Invalid SREC line 70001 (checksum %1 instead of %2): %3")
                               .arg(broken.right(2), sum, broken)};
    }
    void logLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, logged);
        // The reason in the default language, taken before any LanguageScope, is the baseline that
        // the Chinese and Russian reasons must differ from.
        const QString english = SrecFile::fromText(content).reason();
        for (const char* language : {"zh", "ru"}) {
            LanguageScope scope(QString::fromLatin1(language));
            // A new capture for each language, so only the messages of this one load are compared.
            LogCapture log;
            const SrecFile file = SrecFile::load(write(content));
            QVERIFY(!file.isValid());
            QVERIFY2(file.reason() != english, qPrintable(file.reason())); // the log view's text is translated
            // The debug messages are the same in every language.
            QCOMPARE(log.messages(QtDebugMsg), logged);
        }
    }
};

// Needs no GUI, so it runs without a display.
QTEST_GUILESS_MAIN(TestSrecFile)
#include "tst_srecfile.moc"
