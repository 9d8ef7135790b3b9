/*
 * Gives access to the entries of a zip archive held in a QByteArray, using minizip with I/O hooks
 * that read from that buffer. open() copies the data, points a MemoryStream at the copy and walks
 * the central directory once, recording each name's directory position and a case-folded lookup.
 * read() jumps to a recorded position and inflates the entry in fixed chunks under a per-entry
 * limit and a running total, which is shared by all reads until close(). close() releases the
 * handle and the stream and resets every table and the total; open() calls it first, so a reader
 * can be reopened.
 */
#include "ZipReader.h"

#include <unzip.h>

#include <cstring>

// The archive is read from memory through minizip's I/O hooks, so a file
// and a buffer take the same path.
struct MemoryStream
{
    // Points at ZipReader::m_data, which stays unchanged while the archive is open.
    const QByteArray* data = nullptr;
    quint64 position = 0;
    bool failed = false;
};

namespace {

// Each read() inflates into a stack buffer of this size.
constexpr qint64 kReadChunk = 64 * 1024;
// Bit 0 of the entry's general-purpose flag marks an encrypted entry.
constexpr uLong kEncryptedFlag = 0x1;

// The file name is ignored; the opaque pointer is the stream itself, rewound to the start on every
// open.
voidpf ZCALLBACK memoryOpen(voidpf opaque, const void*, int mode)
{
    // Only reading makes sense for a buffer we do not own.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    auto* stream = static_cast<MemoryStream*>(opaque);
    stream->position = 0;
    stream->failed = false;
    return stream;
}

uLong ZCALLBACK memoryRead(voidpf, voidpf handle, void* buffer, uLong size)
{
    auto* stream = static_cast<MemoryStream*>(handle);
    const quint64 length = quint64(stream->data->size());
    if (stream->position >= length)
        return 0;
    const quint64 available = length - stream->position;
    // Example: with 100 bytes, position 90 and a request for 64, only 10 bytes are copied and the
    // next call returns 0.
    const quint64 count = qMin<quint64>(available, size);
    std::memcpy(buffer, stream->data->constData() + stream->position, size_t(count));
    stream->position += count;
    return uLong(count);
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf handle, const void*, uLong)
{
    // Writing is never possible; the flag makes memoryError report the failure to minizip.
    static_cast<MemoryStream*>(handle)->failed = true;
    return 0;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf handle)
{
    return static_cast<MemoryStream*>(handle)->position;
}

long ZCALLBACK memorySeek(voidpf, voidpf handle, ZPOS64_T offset, int origin)
{
    auto* stream = static_cast<MemoryStream*>(handle);
    const quint64 length = quint64(stream->data->size());
    quint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = stream->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = length;
        break;
    default:
        return -1;
    }
    // Offsets come from the archive itself; refuse any that leave the buffer
    // (or wrap around) rather than let later reads start outside it.
    if (offset > length || base > length - offset)
        return -1;
    stream->position = base + offset;
    return 0;
}

// Nothing to release here; the stream belongs to ZipReader and close() deletes it.
int ZCALLBACK memoryClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK memoryError(voidpf, voidpf handle)
{
    return static_cast<MemoryStream*>(handle)->failed ? 1 : 0;
}

QString currentEntryName(unzFile zip, unz_file_info64* info)
{
    // The first call only learns the name's length, so the buffer can be sized before the second
    // call fills it; a failure returns an empty name, which open() skips.
    if (unzGetCurrentFileInfo64(zip, info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return {};
    // The name length is a 16-bit field of the central directory.
    QByteArray name(int(qMin<uLong>(info->size_filename, 0xFFFF)), '\0');
    if (unzGetCurrentFileInfo64(zip, info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
        return {};
    return QString::fromUtf8(name);
}

} // namespace

ZipReader::ZipReader() = default;

ZipReader::ZipReader(const Limits& limits)
    : m_limits(limits)
{
}

ZipReader::~ZipReader()
{
    close();
}

bool ZipReader::open(const QByteArray& data)
{
    close();
    // The copy is a member so the stream's pointer stays valid for as long as the handle exists.
    m_data = data;
    m_stream = new MemoryStream;
    m_stream->data = &m_data;

    zlib_filefunc64_def functions{};
    functions.zopen64_file = memoryOpen;
    functions.zread_file = memoryRead;
    functions.zwrite_file = memoryWrite;
    functions.ztell64_file = memoryTell;
    functions.zseek64_file = memorySeek;
    functions.zclose_file = memoryClose;
    functions.zerror_file = memoryError;
    functions.opaque = m_stream;

    // The name is only handed to memoryOpen, which ignores it.
    m_handle = unzOpen2_64("memory", &functions);
    if (!m_handle) {
        close();
        return false;
    }

    unzFile zip = m_handle;
    int entries = 0;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        // The count is checked before anything else is read for the entry, so a huge directory is
        // refused at entry maxEntries + 1.
        if (++entries > m_limits.maxEntries) {
            close();
            return false;
        }
        unz_file_info64 info{};
        const QString name = currentEntryName(zip, &info);
        unz64_file_pos position{};
        if (unzGetFilePos64(zip, &position) != UNZ_OK) {
            close();
            return false;
        }
        // Entries with empty names are skipped, and for a repeated name the first entry is kept in
        // both tables, so later duplicates can never be read.
        if (!name.isEmpty() && !m_positions.contains(name)) {
            m_names.append(name);
            m_positions.insert(name, {position.pos_in_zip_directory, position.num_of_file});
            const QString folded = name.toCaseFolded();
            if (!m_namesByFoldedCase.contains(folded))
                m_namesByFoldedCase.insert(folded, name);
        }
        status = unzGoToNextFile(zip);
    }
    // Any stop other than the end of the list means a damaged directory, and the whole archive is
    // refused.
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        close();
        return false;
    }
    return true;
}

void ZipReader::close()
{
    if (m_handle)
        unzClose(m_handle);
    m_handle = nullptr;
    delete m_stream;
    m_stream = nullptr;
    m_data.clear();
    m_names.clear();
    m_positions.clear();
    m_namesByFoldedCase.clear();
    m_totalRead = 0;
}

QString ZipReader::findEntry(const QString& name) const
{
    if (m_positions.contains(name))
        return name;
    // Returns an empty string when neither an exact nor a case-folded match exists.
    return m_namesByFoldedCase.value(name.toCaseFolded());
}

bool ZipReader::read(const QString& name, QByteArray* content)
{
    // Cleared first, so every failure leaves the content empty.
    content->clear();
    const auto it = m_positions.constFind(name);
    if (!m_handle || it == m_positions.constEnd())
        return false;
    unzFile zip = m_handle;
    const unz64_file_pos position{it->directoryOffset, it->fileNumber};
    if (unzGoToFilePos64(zip, &position) != UNZ_OK)
        return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    if (info.flag & kEncryptedFlag)
        return false;
    // The declared size is only a hint: a larger one is refused at once, and
    // the reading below stops at the limit whatever was declared.
    const qint64 limit = qMin(m_limits.maxEntrySize, m_limits.maxTotalSize - m_totalRead);
    if (limit < 0 || info.uncompressed_size > quint64(limit))
        return false;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;

    constexpr quint64 kLargestReserve = 1024 * 1024;
    QByteArray result;
    // The reservation is capped at 1 MiB, so a large declared size does not allocate memory before
    // any data has arrived.
    result.reserve(int(qMin<quint64>(info.uncompressed_size, kLargestReserve)));
    char chunk[kReadChunk];
    bool ok = true;
    for (;;) {
        const int count = unzReadCurrentFile(zip, chunk, sizeof chunk);
        if (count < 0) {
            ok = false;
            break;
        }
        if (count == 0)
            break;
        // Stops as soon as the inflated data would exceed the limit, even when the declared size
        // was within it.
        if (qint64(result.size()) + count > limit) {
            ok = false;
            break;
        }
        result.append(chunk, count);
    }
    // Also reports a CRC that does not match what was read in full.
    if (unzCloseCurrentFile(zip) != UNZ_OK)
        ok = false;
    if (!ok)
        return false;
    // Only successful reads count toward the total limit.
    m_totalRead += result.size();
    *content = result;
    return true;
}
