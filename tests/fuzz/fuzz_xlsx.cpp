// Feeds the workbook reader (and the template loader over it) arbitrary
// input. The first byte selects the mode, the rest is the payload:
//   bit 0 clear: the payload is the whole file;
//   bit 0 set:   the payload is one part of an otherwise sound workbook,
//                bits 1-3 choose the part;
//   bit 4 set:   the template loader reads the file as well.
#include "DeviceConfiguration.h"
#include "DeviceTemplates.h"
#include "XlsxReader.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace {

// The relationships namespace, used both in the workbook's r: prefix and in the Type attributes of
// the relationships.
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// One archive entry: name is its path inside the zip, content its bytes, which are stored without
// compression.
struct Part
{
    QByteArray name;
    QByteArray content;
};

// Eight parts: package relationships, the workbook with four sheets, its relationships, shared
// strings (one plain, one in rich-text runs) and four sheets whose cells use shared, inline, str,
// boolean and numeric types, with and without r attributes.
QList<Part> soundWorkbook()
{
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = kRelNs;
    const QByteArray pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    auto sheet = [&main](const QByteArray& data) {
        return "<worksheet xmlns=\"" + main + "\"><sheetData>" + data + "</sheetData></worksheet>";
    };
    return {
        {"_rels/.rels", "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel
                            + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel
                                + "\"><sheets><sheet name=\"Sheet1\" r:id=\"rId1\"/><sheet name=\"NF\" r:id=\"rId2\"/>"
                                  "<sheet name=\"General\" r:id=\"rId3\"/><sheet name=\"BO\" r:id=\"rId4\"/>"
                                  "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel
             + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel
             + "/worksheet\" Target=\"worksheets/sheet2.xml\"/><Relationship Id=\"rId3\" Type=\"" + rel
             + "/worksheet\" Target=\"worksheets/sheet3.xml\"/><Relationship Id=\"rId4\" Type=\"" + rel
             + "/worksheet\" Target=\"worksheets/sheet4.xml\"/><Relationship Id=\"rId5\" Type=\"" + rel
             + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + main
                                     + "\"><si><t>Analogue</t></si><si><r><t>I</t></r><r><t>a</t></r></si></sst>"},
        {"xl/worksheets/sheet1.xml", sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\">"
                                           "<v>1</v></c><c r=\"G1\"><v>0.001</v></c></row>")},
        {"xl/worksheets/sheet2.xml", sheet("<row><c t=\"inlineStr\"><is><t>NF1</t></is></c>"
                                           "<c t=\"inlineStr\"><is><t>0:Off</t></is></c></row>")},
        {"xl/worksheets/sheet3.xml", sheet("<row><c t=\"str\"><v>Settings</v></c><c t=\"b\"><v>1</v></c></row>")},
        {"xl/worksheets/sheet4.xml", sheet("<row><c r=\"B1\"><v>1</v></c></row><row><c><v>2</v></c></row>")},
    };
}

// Appends the low bytes of value, least significant first, as zip headers require.
void putLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A zip archive of stored entries, written here so that the archive
// around the fuzzed part is always sound.
QByteArray storedZip(const QList<Part>& parts)
{
    // Local entries go into archive and central-directory entries into directory, which is
    // appended after all entries.
    QByteArray archive;
    QByteArray directory;
    for (const Part& part : parts) {
        // The zlib CRC-32 of the content; for stored entries the compressed and uncompressed sizes
        // are both the content size.
        const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(part.content.constData()),
                                          uInt(part.content.size())));
        // The entry's local header offset, which the central-directory entry must point back to.
        const quint32 offset = quint32(archive.size());
        // Local file header signature.
        putLe(archive, 0x04034b50, 4);
        putLe(archive, 20, 2); // version needed
        putLe(archive, 0, 2); // flags
        putLe(archive, 0, 2); // stored
        putLe(archive, 0, 4); // time and date
        putLe(archive, crc, 4);
        putLe(archive, quint32(part.content.size()), 4);
        putLe(archive, quint32(part.content.size()), 4);
        putLe(archive, quint32(part.name.size()), 2);
        putLe(archive, 0, 2); // extra
        archive += part.name;
        archive += part.content;

        // Central directory header: signature, version made by, version needed, flags, method,
        // time and date, then the same CRC and sizes as the local header.
        putLe(directory, 0x02014b50, 4);
        putLe(directory, 20, 2);
        putLe(directory, 20, 2);
        putLe(directory, 0, 2);
        putLe(directory, 0, 2);
        putLe(directory, 0, 4);
        putLe(directory, crc, 4);
        putLe(directory, quint32(part.content.size()), 4);
        putLe(directory, quint32(part.content.size()), 4);
        putLe(directory, quint32(part.name.size()), 2);
        putLe(directory, 0, 2); // extra
        putLe(directory, 0, 2); // comment
        putLe(directory, 0, 2); // disk
        putLe(directory, 0, 2); // internal attributes
        putLe(directory, 0, 4); // external attributes
        putLe(directory, offset, 4);
        directory += part.name;
    }
    // The end-of-central-directory record follows the directory: disk numbers, the entry count
    // twice, the directory's size and its offset, and an empty comment.
    const quint32 directoryOffset = quint32(archive.size());
    archive += directory;
    putLe(archive, 0x06054b50, 4);
    putLe(archive, 0, 2);
    putLe(archive, 0, 2);
    putLe(archive, quint32(parts.size()), 2);
    putLe(archive, quint32(parts.size()), 2);
    putLe(archive, quint32(directory.size()), 4);
    putLe(archive, directoryOffset, 4);
    putLe(archive, 0, 2);
    return archive;
}

// Selects each of up to 16 sheets by index and then by name, reads the first 8×8 cells as strings
// and one cell at the reader's row and column limits.
void exercise(XlsxReader& reader)
{
    const QStringList names = reader.sheetNames();
    reader.currentSheetName();
    for (int i = 0; i < names.size() && i < 16; ++i) {
        reader.selectSheet(i);
        reader.selectSheet(names.at(i));
        for (int row = 1; row <= 8; ++row) {
            for (int column = 1; column <= 8; ++column)
                reader.read(row, column).toString();
        }
        reader.read(XlsxReader::kMaxRows, XlsxReader::kMaxColumns);
    }
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Created once in LLVMFuzzerInitialize; each input that reaches the template loader rewrites one
// file in it.
QTemporaryDir* g_dir = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    g_dir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const quint8 mode = data[0];
    const QByteArray payload(reinterpret_cast<const char*>(data + 1), int(size - 1));

    QByteArray file = payload;
    // With bit 0 set, bits 1-3 give 0..7, and modulo the 8 parts every part can be replaced; mode
    // 0x05 gives 2, the workbook relationships.
    if (mode & 0x01) {
        QList<Part> parts = soundWorkbook();
        parts[((mode >> 1) & 0x07) % parts.size()].content = payload;
        file = storedZip(parts);
    }

    XlsxReader reader;
    if (reader.openData(file))
        exercise(reader);

    // The workbook is written to disk because loadFromXlsx takes a path, and only when the
    // directory was created.
    if ((mode & 0x10) && g_dir && g_dir->isValid()) {
        const QString path = g_dir->path() + QStringLiteral("/template.xlsx");
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            out.write(file);
            out.close();
            // The templates are cleared before each load, so no input starts with templates kept
            // from an earlier one.
            DeviceConfiguration::clearTemplates();
            DeviceConfiguration configuration;
            configuration.loadFromXlsx(path);
        }
    }
    return 0;
}
