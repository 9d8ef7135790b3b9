#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

class QIODevice;

// Writes one file whole or not at all: the contents go to a temporary file
// beside the target, which replaces the target only when every write, the
// final flush and the rename succeeded. On any failure the temporary file is
// removed and an earlier file of that name stays as it was.
//
// QSaveFile alone is not enough: when only the flush of its last buffered
// write fails (disk full, file-size limit), its commit() still renames a
// cut-off file into place. Here every write count, the flush and the error
// state are checked first.
class WholeFileWriter
{
public:
    explicit WholeFileWriter(const QString& path);
    ~WholeFileWriter(); // without a successful commit(): cancels
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    bool open();
    // Each returns false once anything failed; later writes then do nothing.
    bool write(const QByteArray& bytes);
    bool write(const char* data, qint64 size);
    // Copies the source from its current position to its end.
    bool copyFrom(QIODevice& source);
    // Checks that everything written reached the temporary file (the
    // writes, the flush, the error state) without putting it in place, so
    // that several files can be put in place only once all of them are
    // whole. False, and the temporary file removed, after any failure.
    bool flush();
    // Puts the file in place; false (and nothing changed) after any failure.
    bool commit();
    // Drops the temporary file; the target is left as it was.
    void cancel();

    bool hasFailed() const { return m_failed; }
    QString errorString() const { return m_error; }
    QString path() const { return m_file.fileName(); }

private:
    bool fail(const QString& reason);

    QSaveFile m_file;
    QString m_error;
    bool m_opened = false;
    bool m_failed = false;
    bool m_done = false;
};

// One call for the common cases. error, when given, receives the reason of a
// failure.
bool saveFileWhole(const QString& path, const QByteArray& contents, QString* error = nullptr);
bool saveFileWhole(const QString& path, QIODevice& source, QString* error = nullptr);
