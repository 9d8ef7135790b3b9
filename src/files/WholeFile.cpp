/*
 * Writes a file all at once or not at all. Bytes go to a QSaveFile, and only commit puts them at
 * the target, so a failed or abandoned write leaves any old file as it was. Calls run open, then
 * write or copyFrom, then commit. The first failure is kept as the error and makes every later
 * step fail, and a writer destroyed before commit cancels.
 */
#include "WholeFile.h"

#include <QIODevice>

WholeFileWriter::WholeFileWriter(const QString& path)
    : m_file(path)
{
    // Writing through a QSaveFile straight into the target (its fallback
    // where no temporary file can be made) would defeat the purpose.
    m_file.setDirectWriteFallback(false);
}

WholeFileWriter::~WholeFileWriter()
{
    if (!m_done)
        cancel();
}

bool WholeFileWriter::open()
{
    if (m_opened || m_done)
        return fail(QStringLiteral("opened twice"));
    if (!m_file.open(QIODevice::WriteOnly))
        return fail(m_file.errorString());
    m_opened = true;
    return true;
}

bool WholeFileWriter::write(const QByteArray& bytes)
{
    return write(bytes.constData(), bytes.size());
}

bool WholeFileWriter::write(const char* data, qint64 size)
{
    // Once the writer has failed, writes return false without changing the first error.
    if (m_failed)
        return false;
    if (!m_opened || m_done)
        return fail(QStringLiteral("not open"));
    if (size <= 0)
        return true;
    if (m_file.write(data, size) != size)
        return fail(m_file.errorString());
    return true;
}

bool WholeFileWriter::copyFrom(QIODevice& source)
{
    char buffer[64 * 1024];
    while (!m_failed) {
        const qint64 got = source.read(buffer, sizeof buffer);
        if (got < 0)
            return fail(source.errorString());
        if (got == 0)
            return true;
        // A failed write sets m_failed, which ends the loop and returns false.
        write(buffer, got);
    }
    return false;
}

bool WholeFileWriter::flush()
{
    if (m_done)
        return false;
    if (!m_opened)
        fail(QStringLiteral("not open"));
    if (!m_failed && !m_file.flush())
        fail(m_file.errorString());
    // Catches an error left on the file by an earlier write, even when the flush itself succeeds.
    if (!m_failed && m_file.error() != QFileDevice::NoError)
        fail(m_file.errorString());
    if (m_failed) {
        cancel();
        return false;
    }
    return true;
}

bool WholeFileWriter::commit()
{
    if (!flush())
        return false;
    // Set before commit, so neither the destructor nor a second commit touches the file again,
    // whatever commit returns.
    m_done = true;
    if (!m_file.commit()) {
        m_failed = true;
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

void WholeFileWriter::cancel()
{
    if (m_done)
        return;
    m_done = true;
    if (m_opened) {
        m_file.cancelWriting();
        m_file.commit(); // after cancelWriting: removes the temporary file, returns false
    }
}

bool WholeFileWriter::fail(const QString& reason)
{
    if (!m_failed) {
        m_failed = true;
        m_error = reason;
    }
    return false;
}

namespace {

bool finish(WholeFileWriter& writer, QString* error)
{
    const bool saved = writer.commit();
    if (!saved && error)
        *error = writer.errorString();
    return saved;
}

} // namespace

bool saveFileWhole(const QString& path, const QByteArray& contents, QString* error)
{
    WholeFileWriter writer(path);
    // If open fails, its reason stays the error; the commit in finish then fails at flush and
    // cancels.
    if (writer.open())
        writer.write(contents);
    return finish(writer, error);
}

bool saveFileWhole(const QString& path, QIODevice& source, QString* error)
{
    WholeFileWriter writer(path);
    if (writer.open())
        writer.copyFrom(source);
    return finish(writer, error);
}
