#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Read access to the entries of a zip archive held in memory. Nothing read
// from the archive is trusted: entry counts and sizes are bounded before
// anything is allocated for them.
class ZipReader
{
public:
    struct Limits
    {
        int maxEntries = 10000;
        qint64 maxEntrySize = 32 * 1024 * 1024; // uncompressed, per entry
        qint64 maxTotalSize = 128 * 1024 * 1024; // uncompressed, all reads together
    };

    ZipReader();
    explicit ZipReader(const Limits& limits);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Reads the central directory. False for anything that is not a zip
    // archive within the limits.
    bool open(const QByteArray& data);
    void close();
    bool isOpen() const { return m_handle != nullptr; }

    QStringList entryNames() const { return m_names; }
    // The stored name of an entry: an exact match, else the first match
    // ignoring case (some writers differ in case from their own references).
    QString findEntry(const QString& name) const;
    // The whole uncompressed content; false when the entry is missing,
    // encrypted, damaged (CRC included) or larger than the limits allow.
    bool read(const QString& name, QByteArray* content);

private:
    struct Position
    {
        quint64 directoryOffset = 0;
        quint64 fileNumber = 0;
    };

    Limits m_limits;
    QByteArray m_data;
    struct MemoryStream* m_stream = nullptr;
    void* m_handle = nullptr;
    QStringList m_names;
    QHash<QString, Position> m_positions;
    QHash<QString, QString> m_namesByFoldedCase; // the first entry of each folded name
    qint64 m_totalRead = 0;
};
