/*
 * Reads an S-record firmware file and accepts it only if every non-empty line passes checkLine.
 * The first bad line stops the read, and the file keeps that line's number, its text and the
 * values that were wrong. load checks the path and opens the file, and fromText wraps a byte array
 * in a buffer; both go through read, which splits the input into lines and checks each one. reason
 * and logReason turn the stored problem into a translated message for the log view or an
 * untranslated one for the debug log, both built from why and shownLine.
 */
#include "SrecFile.h"

#include "UpgradeFrames.h"
#include "UpgradeText.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

SrecFile::Problem SrecFile::checkLine(const QString& line, QString* found, QString* expected)
{
    // The scratch strings let the body write was and should every time, even when the caller
    // passed null pointers.
    QString scratch[2];
    QString& was = found ? *found : scratch[0];
    QString& should = expected ? *expected : scratch[1];
    if (line.size() > kMaxLineLength)
        return TooLong;
    if (line.isEmpty() || (line[0] != QLatin1Char('S') && line[0] != QLatin1Char('s')))
        return NotSRecord;
    if (line.size() < 2 || !(line[1] >= QLatin1Char('0') && line[1] <= QLatin1Char('9')))
        return NoType;

    // Holds up to 256 bytes. The length check above limits a line to 514 characters, which is "S",
    // the type digit and 256 pairs, so the loop cannot write past the end.
    uchar bytes[255 + 1];
    int count = 0;
    for (int j = 2; j < line.size(); j += 2) {
        // A digit left without a partner: for "S1A", j is 2 and j + 1 equals the size 3, so the
        // result is OddLength.
        if (j + 1 == line.size())
            return OddLength;
        const int high = hexDigitValue(line[j]);
        const int low = hexDigitValue(line[j + 1]);
        if (high < 0 || low < 0) {
            was = line.mid(j, 2);
            return NotHex;
        }
        bytes[count++] = uchar(high << 4 | low);
    }

    // A line such as "S1" has no bytes at all. It is reported as WrongCount with found left empty,
    // which why turns into "no byte count".
    if (count == 0)
        return WrongCount;
    // The count byte counts the bytes after it: address, data and checksum. "S1030000FC" decodes
    // to 4 bytes, and its first byte 03 equals 4 - 1.
    if (bytes[0] != count - 1) {
        was = QString::number(bytes[0]);
        should = QString::number(count - 1);
        return WrongCount;
    }
    // A count of 00 with nothing after it leaves no checksum byte. found stays empty, so why says
    // "no checksum".
    if (count == 1)
        return WrongChecksum;
    // The checksum is the one's complement of the low byte of the sum of the count, address and
    // data bytes. For 03 00 00 the sum is 3 and the checksum is FC.
    uint sum = 0;
    for (int i = 0; i < count - 1; ++i)
        sum += bytes[i];
    const int checksum = int(~sum & 0xFF);
    if (bytes[count - 1] != checksum) {
        was = UpgradeText::hexByte(bytes[count - 1]);
        should = UpgradeText::hexByte(checksum);
        return WrongChecksum;
    }
    return NoProblem;
}

SrecFile SrecFile::read(QIODevice& device)
{
    SrecFile file;
    const auto refuse = [&file](Problem problem, int number, const QString& line,
                                const QString& found = {}, const QString& expected = {}) {
        file.problem = problem;
        file.lineNumber = number;
        file.line = line;
        file.found = found;
        file.expected = expected;
        qDebug().noquote() << "Invalid SREC line" << number << file.logReason();
        return file;
    };

    QStringList lines;
    int number = 0;
    while (!device.atEnd()) {
        // Reads at most kMaxRawLineLength + 1 bytes per call, so an overlong line comes back cut
        // rather than whole.
        const QByteArray raw = device.readLine(kMaxRawLineLength + 1);
        // An empty read before atEnd means the device failed. The result is Unreadable, with no
        // line number or line.
        if (raw.isEmpty()) {
            file.problem = Unreadable;
            qDebug().noquote() << "Failed to read SREC file:" << device.errorString();
            return file;
        }
        ++number;
        // With its size: a NUL must not end the line unseen.
        const QString line = QString::fromLatin1(raw.constData(), raw.size()).trimmed();
        // A piece with no newline before the end of the device means the line was cut at the read
        // limit. Only the last line of the input may lack its newline.
        if (!raw.endsWith('\n') && !device.atEnd())
            return refuse(TooLong, number, line);
        // Blank lines are skipped but still counted in number, so lineNumber matches the line as
        // an editor shows it.
        if (line.isEmpty())
            continue;
        QString found;
        QString expected;
        const Problem problem = checkLine(line, &found, &expected);
        if (problem == NotSRecord)
            qDebug().noquote() << "Invalid SREC line (does not start with 'S'):" << line.toUpper();
        if (problem != NoProblem)
            return refuse(problem, number, line, found, expected);
        // Only checked lines are kept, in their trimmed form with their letter case unchanged.
        lines << line;
    }
    if (lines.isEmpty()) {
        file.problem = NoLines;
        return file;
    }
    file.lines = lines;
    return file;
}

SrecFile SrecFile::fromText(const QByteArray& content)
{
    // The content is copied because QBuffer reads from a non-const array. Text mode makes line
    // ends behave as they do in load's file.
    QByteArray copy(content);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    return read(buffer);
}

SrecFile SrecFile::load(const QString& path)
{
    SrecFile file;
    // A missing path is reported apart from Unreadable, which covers a file that exists but cannot
    // be opened.
    if (!QFileInfo::exists(path)) {
        qDebug().noquote() << "SREC file does not exist:" << path;
        file.problem = Missing;
        return file;
    }
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "Failed to open SREC file:" << path;
        file.problem = Unreadable;
        return file;
    }
    file = read(device);
    // read reports NoLines when every line was blank.
    if (file.problem == NoLines)
        qDebug().noquote() << "SREC file has no valid lines:" << path;
    if (file.isValid())
        qDebug() << "Total line:" << file.lines.size();
    return file;
}

QString SrecFile::reason() const
{
    switch (problem) {
    case NoProblem:
        return {};
    case Missing:
        return UpgradeTr::tr("The file does not exist.");
    case Unreadable:
        return UpgradeTr::tr("The file cannot be read.");
    case NoLines:
        return UpgradeTr::tr("The file holds no S-record line.");
    default:
        // Every line-level problem lands here, where read has set lineNumber and line.
        return UpgradeTr::tr("Line %1 is invalid (%2): %3").arg(lineNumber).arg(why(true), shownLine());
    }
}

QString SrecFile::logReason() const
{
    // why is empty for the file-level problems, so they give no log reason.
    if (why(false).isEmpty())
        return {};
    return QStringLiteral("(%1): %2").arg(why(false), shownLine());
}

QString SrecFile::shownLine() const
{
    // Long enough to recognise the line, short enough for one log line.
    constexpr int kShown = 80;
    return line.size() > kShown ? line.left(kShown) + QStringLiteral("...") : line;
}

QString SrecFile::why(bool translated) const
{
    const auto text = [translated](const char* source) {
        return translated ? UpgradeTr::tr(source) : QString::fromLatin1(source);
    };
    switch (problem) {
    case NoProblem:
    case Missing:
    case Unreadable:
    case NoLines:
        break;
    case NotSRecord:
        // QT_TRANSLATE_NOOP only marks the text for translation under the window's context. text
        // translates it at run time only when translated is true.
        return text(QT_TRANSLATE_NOOP("DeviceUpgradeWidget", "does not start with S"));
    case NoType:
        return text(QT_TRANSLATE_NOOP("DeviceUpgradeWidget", "no type digit after S"));
    case NotHex:
        return text(QT_TRANSLATE_NOOP("DeviceUpgradeWidget", "\"%1\" is not two hex digits")).arg(found);
    case OddLength:
        return text(QT_TRANSLATE_NOOP("DeviceUpgradeWidget", "odd number of hex digits"));
    case WrongCount:
        return found.isEmpty()
            ? text(QT_TRANSLATE_NOOP("DeviceUpgradeWidget", "no byte count"))
            : text(QT_TRANSLATE_NOOP("DeviceUpgradeWidget", "byte count %1 does not match the %2 bytes after it"))
                  .arg(found, expected);
    case WrongChecksum:
        return found.isEmpty() ? text(QT_TRANSLATE_NOOP("DeviceUpgradeWidget", "no checksum"))
                               : text(QT_TRANSLATE_NOOP("DeviceUpgradeWidget", "checksum %1 instead of %2"))
                                     .arg(found, expected);
    case TooLong:
        return text(QT_TRANSLATE_NOOP("DeviceUpgradeWidget", "longer than an S-record can be"));
    }
    return {};
}
