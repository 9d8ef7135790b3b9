#pragma once

#include <QString>
#include <QStringList>

class QByteArray;
class QIODevice;

// The lines of an S-record firmware file, read once and checked whole: the
// lines accepted are the lines that will be sent. A file with one bad line
// is refused with that line and why, and has no lines.
struct SrecFile
{
    enum Problem {
        NoProblem,
        Missing,       // the file does not exist
        Unreadable,    // cannot be opened or read
        NoLines,       // no non-empty line
        NotSRecord,    // a line does not start with "S" or "s"
        NoType,        // no type digit after the "S"
        NotHex,        // a pair that is not two hex digits
        OddLength,     // a hex digit left over after the pairs
        WrongCount,    // the byte count does not match the bytes after it
        WrongChecksum,
        TooLong,       // longer than an S-record can be
    };

    // "S", type, the count pair and the 255 pairs it can count.
    static constexpr int kMaxLineLength = 2 + 2 * (1 + 255);
    // Raw lines, white space included, are read no further than this.
    static constexpr int kMaxRawLineLength = 4096;

    static SrecFile load(const QString& path);
    static SrecFile read(QIODevice& device);
    static SrecFile fromText(const QByteArray& content);
    // A trimmed, non-empty line. found and expected receive the bad pair,
    // the byte counts or the checksums (in hex), where the problem has them.
    static Problem checkLine(const QString& line, QString* found = nullptr, QString* expected = nullptr);

    bool isValid() const { return problem == NoProblem; }
    // For the log view, translated: the line number, the line and why.
    QString reason() const;
    // For the program's log, untranslated: "(why): line" of a refused
    // line; empty for the other problems.
    QString logReason() const;

    QStringList lines;    // trimmed, non-empty, letter case kept
    Problem problem = NoProblem;
    int lineNumber = 0;   // 1-based, blank lines counted, of the refused line
    QString line;         // the refused line, trimmed
    QString found;        // as checkLine gives them
    QString expected;

private:
    QString why(bool translated) const;
    QString shownLine() const;
};
