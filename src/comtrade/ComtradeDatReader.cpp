#include "ComtradeDatReader.h"

#include <QDebug>
#include <QIODevice>

#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

// ---- fields ---------------------------------------------------------------
// A '\r' is blank to the field scanner, so a field that still holds one
// after the scan (say "1\r2") is not plain and its text is read without its
// '\r's: every value is that of the line without them.

inline bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The fields this program writes are padded with blanks to ten
// characters: they are skipped eight at a time.
inline const char* skipBlanks(const char* q, const char* e)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    while (e - q >= 8) {
        quint64 word;
        std::memcpy(&word, q, 8);
        const quint64 other = word ^ 0x2020202020202020ULL; // 0 in each blank byte
        if (other != 0)
            return q + (qCountTrailingZeroBits(other) >> 3);
        q += 8;
    }
#endif
    while (q < e && *q == ' ')
        ++q;
    return q;
}

// Scans a field from p up to the next comma or e. A plain integer of at
// most 15 digits, blanks around it, gives *plain true and its value (which
// a double holds exactly); anything else is left to the text conversion.
// Returns where the field ends.
inline const char* scanField(const char* p, const char* e, bool* plain, bool* negative, qint64* value)
{
    const char* q = skipBlanks(p, e);
    if (q < e && unsigned(*q - '\t') <= 4u) {
        while (q < e && isAsciiSpace(*q))
            ++q;
    }
    bool minus = false;
    if (q < e && (*q == '-' || *q == '+')) {
        minus = *q == '-';
        ++q;
    }
    const char* digits = q;
    quint64 acc = 0;
    while (q < e && unsigned(*q - '0') <= 9u) {
        acc = acc * 10u + unsigned(*q - '0');
        ++q;
    }
    const long count = long(q - digits);
    if (q < e && *q != ',') {
        while (q < e && isAsciiSpace(*q))
            ++q;
    }
    if (q == e || *q == ',') {
        *plain = count >= 1 && count <= 15;
        *negative = minus;
        *value = qint64(acc);
        return q;
    }
    *plain = false;
    const void* comma = std::memchr(q, ',', size_t(e - q));
    return comma ? static_cast<const char*>(comma) : e;
}

// The value with the sign bit set when negative, without a branch (the
// signs of samples follow no pattern); -0 stays -0, as QString reads it.
inline double signedValue(bool negative, qint64 value)
{
    const double magnitude = double(value);
    quint64 bits;
    std::memcpy(&bits, &magnitude, sizeof(bits));
    bits |= quint64(negative) << 63;
    double result;
    std::memcpy(&result, &bits, sizeof(result));
    return result;
}

// Whether [begin, end) holds at least count comma-separated fields.
inline bool hasFields(const char* begin, const char* end, qint64 count)
{
    qint64 fields = 1;
    for (const char* p = begin; fields < count; ++fields, ++p) {
        p = static_cast<const char*>(std::memchr(p, ',', size_t(end - p)));
        if (!p)
            return false;
    }
    return true;
}

QString fieldText(const char* begin, const char* end)
{
    if (!std::memchr(begin, '\r', size_t(end - begin)))
        return QString::fromLocal8Bit(begin, int(end - begin)).trimmed();
    QByteArray bytes;
    bytes.reserve(int(end - begin));
    for (const char* c = begin; c < end; ++c) {
        if (*c != '\r')
            bytes += *c;
    }
    return QString::fromLocal8Bit(bytes).trimmed();
}

// One line's fields in order; each read converts the next field as the
// text conversions of QString would.
class FieldCursor
{
public:
    FieldCursor(const char* begin, const char* end)
        : m_p(begin)
        , m_end(end)
    {
    }

    bool atEnd() const { return m_done; }

    // The first field as an integer; false, converting nothing, when it is
    // the whole line (a line without a comma).
    bool firstInt(int* value)
    {
        scan();
        if (m_done)
            return false;
        *value = intValue();
        return true;
    }

    double toDouble()
    {
        scan();
        if (m_plain)
            return signedValue(m_negative, m_value);
        return fieldText(m_start, m_fieldEnd).toDouble();
    }

    int toInt()
    {
        scan();
        return intValue();
    }

private:
    void scan()
    {
        m_start = m_p;
        m_fieldEnd = scanField(m_p, m_end, &m_plain, &m_negative, &m_value);
        if (m_fieldEnd >= m_end)
            m_done = true;
        else
            m_p = m_fieldEnd + 1;
    }

    int intValue() const
    {
        if (m_plain) {
            const qint64 v = m_negative ? -m_value : m_value;
            return (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) ? 0 : int(v);
        }
        return fieldText(m_start, m_fieldEnd).toInt();
    }

    const char* m_p;
    const char* m_end;
    const char* m_start = nullptr;
    const char* m_fieldEnd = nullptr;
    bool m_done = false;
    bool m_plain = false;
    bool m_negative = false;
    qint64 m_value = 0;
};

// ---- blocks ---------------------------------------------------------------

struct BadLine
{
    int begin; // in the block, with the line's '\r's removed
    int length;
    bool incomplete; // else it has no comma
};

// Whole lines of the device (the last may lack its '\n') and what they gave.
struct Block
{
    std::unique_ptr<char[]> data;
    int capacity = 0;
    int size = 0;
    QVector<ComtradeSample> samples;
    std::vector<BadLine> bad;
    bool parsed = false;
};

const char* lastLineBreak(const char* begin, const char* end)
{
#ifdef __GLIBC__
    return static_cast<const char*>(memrchr(begin, '\n', size_t(end - begin)));
#else
    while (end > begin) {
        if (*--end == '\n')
            return end;
    }
    return nullptr;
#endif
}

// Cuts the device into blocks of whole lines. A line longer than the
// longest one held is cut after that many bytes, the rest being the next
// line, so the lines do not depend on the block size.
class BlockSource
{
public:
    BlockSource(QIODevice* device, const DatReadOptions& options)
        : m_device(device)
        , m_maxLine(qMax(1, options.maxLineBytes))
        , m_blockBytes(qBound(1, options.blockBytes, m_maxLine))
    {
        // Small devices get a small first block.
        const int smallest = qMin(4096, m_blockBytes);
        m_firstBytes = int(qBound(qint64(smallest), device->bytesAvailable() + 1, qint64(m_blockBytes)));
    }

    // The next block: what was carried over and what the device gives, up
    // to the last line break (or the end, or a cut line); what follows is
    // carried to the next block. False at the end of the device.
    bool fill(Block& block)
    {
        const int carried = int(m_carry.size());
        const int wanted = m_firstBytes > 0 ? m_firstBytes : m_blockBytes;
        m_firstBytes = 0;
        // The carry is never as long as the longest line.
        const int capacity = int(qMin(qint64(m_maxLine), qMax(qint64(wanted), 2 * qint64(carried))));
        if (block.capacity < capacity || block.capacity > 2 * capacity)
            allocate(block, capacity, 0);
        if (carried > 0)
            std::memcpy(block.data.get(), m_carry.data(), size_t(carried));
        block.size = carried;
        m_carry.clear();
        int scanned = carried; // the carry holds no '\n'
        for (;;) {
            if (!m_atEnd && block.size < block.capacity) {
                const qint64 got = m_device->read(block.data.get() + block.size, block.capacity - block.size);
                if (got <= 0)
                    m_atEnd = true;
                else
                    block.size += int(got);
            }
            char* data = block.data.get();
            const char* found = lastLineBreak(data + scanned, data + block.size);
            if (found) {
                const int cut = int(found - data) + 1;
                m_carry.assign(data + cut, data + block.size);
                block.size = cut;
                return true;
            }
            scanned = block.size;
            if (m_atEnd)
                return block.size > 0;
            if (block.size >= m_maxLine)
                return true; // one line, too long to hold: delivered as it is
            if (block.size == block.capacity)
                allocate(block, int(qMin(qint64(m_maxLine), 2 * qint64(block.capacity))), block.size);
        }
    }

private:
    static void allocate(Block& block, int capacity, int keep)
    {
        std::unique_ptr<char[]> data(new char[size_t(capacity)]);
        if (keep > 0)
            std::memcpy(data.get(), block.data.get(), size_t(keep));
        block.data = std::move(data);
        block.capacity = capacity;
    }

    QIODevice* m_device;
    const int m_maxLine;
    const int m_blockBytes;
    int m_firstBytes = 0;
    std::vector<char> m_carry;
    bool m_atEnd = false;
};

// Removes the line's '\r's, as its text in the log.
void noteBadLine(Block& block, char* begin, char* end, bool incomplete)
{
    char* last = end;
    if (std::memchr(begin, '\r', size_t(end - begin))) {
        last = begin;
        for (const char* in = begin; in < end; ++in) {
            if (*in != '\r')
                *last++ = *in;
        }
    }
    block.bad.push_back({int(begin - block.data.get()), int(last - begin), incomplete});
}

void parseLine(Block& block, char* begin, char* end, int analogCount, int digitalCount)
{
    FieldCursor fields(begin, end);
    ComtradeSample sample;
    if (!fields.firstInt(&sample.index)) {
        noteBadLine(block, begin, end, false);
        return;
    }
    // Counted first: a short line must cost nothing per channel.
    if (!hasFields(begin, end, 2 + qint64(analogCount) + digitalCount)) {
        noteBadLine(block, begin, end, true);
        return;
    }
    sample.timestamp = fields.toDouble();
    bool complete = true;
    // Sized exactly: resize() would leave room to grow in every sample.
    sample.analogValues = QVector<double>(analogCount);
    double* analog = sample.analogValues.data();
    for (int i = 0; i < analogCount && complete; ++i) {
        complete = !fields.atEnd();
        if (complete)
            analog[i] = fields.toDouble();
    }
    sample.digitalValues = QVector<int>(digitalCount);
    int* digital = sample.digitalValues.data();
    for (int i = 0; i < digitalCount && complete; ++i) {
        complete = !fields.atEnd();
        if (complete)
            digital[i] = fields.toInt();
    }
    if (!complete) {
        noteBadLine(block, begin, end, true);
        return;
    }
    block.samples.append(std::move(sample));
}

void parseBlock(Block& block, int analogCount, int digitalCount)
{
    char* p = block.data.get();
    char* const end = p + block.size;
    while (p < end) {
        char* lineEnd = static_cast<char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        parseLine(block, p, lineEnd, analogCount, digitalCount);
        p = lineEnd + 1;
    }
}

// The samples of the blocks, in order, and their count.
struct Parts
{
    std::vector<QVector<ComtradeSample>> parts;
    int count = 0;
};

// Logs the block's bad lines and takes its samples.
void flushBlock(Block& block, Parts& out)
{
    for (const BadLine& bad : block.bad) {
        const QString line = QString::fromLocal8Bit(block.data.get() + bad.begin, bad.length);
        if (bad.incomplete)
            qWarning() << "Incomplete sample data line:" << line;
        else
            qWarning() << "Invalid line(discarded):" << line;
    }
    block.bad.clear();
    if (!block.samples.isEmpty()) {
        out.count += block.samples.size();
        out.parts.push_back(std::move(block.samples)); // leaves it empty
    }
}

void append(Parts& in, QVector<ComtradeSample>* samples)
{
    if (in.parts.size() == 1 && samples->isEmpty()) {
        *samples = std::move(in.parts.front());
        return;
    }
    samples->reserve(samples->size() + in.count);
    for (QVector<ComtradeSample>& part : in.parts) {
        for (ComtradeSample& sample : part)
            samples->append(std::move(sample));
        part = QVector<ComtradeSample>();
    }
}

void readInline(BlockSource& source, int analogCount, int digitalCount, Parts& out)
{
    Block block;
    while (source.fill(block)) {
        parseBlock(block, analogCount, digitalCount);
        flushBlock(block, out);
    }
}

// The calling thread and the workers take blocks from the source in turn
// and parse them; the calling thread alone logs and takes them, in order.
// At most slots.size() blocks are under way, which bounds the memory held
// for the log of a file of bad lines.
class ParsePool
{
public:
    // threads: the calling thread and threads - 1 workers.
    ParsePool(BlockSource& source, int threads, int analogCount, int digitalCount)
        : m_source(source)
        , m_slots(size_t(2 * threads + 2))
        , m_analogCount(analogCount)
        , m_digitalCount(digitalCount)
    {
        try {
            for (int i = 1; i < threads; ++i)
                m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Fewer workers: the calling thread parses the rest.
        }
    }

    ~ParsePool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
        }
        m_changed.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    ParsePool(const ParsePool&) = delete;
    ParsePool& operator=(const ParsePool&) = delete;

    void run(Parts& out)
    {
        for (;;) {
            flushParsed(out);
            Block* block = nullptr;
            if (take(&block, false)) {
                parse(block);
                continue;
            }
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_failure || oldestParsed() || finished() || canTake(); });
            if (m_failure)
                std::rethrow_exception(m_failure);
            if (finished())
                return;
        }
    }

private:
    void work()
    {
        try {
            Block* block = nullptr;
            while (take(&block, true))
                parse(block);
        } catch (...) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_failure)
                    m_failure = std::current_exception();
            }
            m_changed.notify_all();
        }
    }

    // These three with m_mutex held.
    bool oldestParsed() const { return m_flushed < m_filled && m_slots[m_flushed % m_slots.size()].parsed; }
    bool finished() const { return m_sourceDone && m_flushed == m_filled; }
    bool canTake() const { return !m_reading && !m_sourceDone && m_filled - m_flushed < m_slots.size(); }

    // Fills the next free slot; false at the end of the source, on closing
    // or failure, or, unless wait, when the source or every slot is busy.
    bool take(Block** block, bool wait)
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (wait)
                m_changed.wait(lock, [this] { return m_closing || m_failure || m_sourceDone || canTake(); });
            if (m_closing || m_failure || !canTake())
                return false;
            m_reading = true;
            *block = &m_slots[m_filled % m_slots.size()];
        }
        bool filled = false;
        std::exception_ptr failure;
        try {
            filled = m_source.fill(**block);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reading = false;
            if (filled)
                ++m_filled;
            else
                m_sourceDone = true;
            if (failure && !m_failure)
                m_failure = failure;
        }
        m_changed.notify_all();
        if (failure)
            std::rethrow_exception(failure);
        return filled;
    }

    void parse(Block* block)
    {
        parseBlock(*block, m_analogCount, m_digitalCount);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            block->parsed = true;
        }
        m_changed.notify_all();
    }

    // Logs and takes the parsed blocks at the head, in order.
    void flushParsed(Parts& out)
    {
        quint64 from = 0;
        quint64 to = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            from = m_flushed;
            to = from;
            while (to < m_filled && m_slots[to % m_slots.size()].parsed)
                m_slots[to++ % m_slots.size()].parsed = false;
        }
        if (from == to)
            return;
        for (quint64 i = from; i < to; ++i)
            flushBlock(m_slots[i % m_slots.size()], out);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_flushed = to;
        }
        m_changed.notify_all();
    }

    BlockSource& m_source; // read by the thread that set m_reading
    std::vector<Block> m_slots;
    const int m_analogCount;
    const int m_digitalCount;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex; // guards what follows and the slots' parsed flags
    std::condition_variable m_changed;
    quint64 m_filled = 0; // blocks read from the source
    quint64 m_flushed = 0; // blocks logged and taken
    bool m_reading = false;
    bool m_sourceDone = false;
    bool m_closing = false;
    std::exception_ptr m_failure;
};

int processorCount()
{
#ifdef Q_OS_LINUX
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return qMax(1, CPU_COUNT(&set));
#endif
    return qMax(1, int(std::thread::hardware_concurrency()));
}

} // namespace

void readComtradeDat(QIODevice* device, int analogCount, int digitalCount, QVector<ComtradeSample>* samples,
                     const DatReadOptions& options)
{
    int threads = qBound(1, options.threads, 4 * kMaxDatThreads);
    if (options.threads <= 0)
        threads = device->bytesAvailable() >= options.parallelFrom ? qMin(processorCount(), kMaxDatThreads) : 1;
    if (device->isSequential()) // a socket or a process: read in its own thread only
        threads = 1;
    BlockSource source(device, options);
    Parts parts;
    if (threads == 1) {
        readInline(source, analogCount, digitalCount, parts);
    } else {
        ParsePool pool(source, threads, analogCount, digitalCount);
        pool.run(parts);
    }
    append(parts, samples);
}
