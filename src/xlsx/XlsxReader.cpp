/*
 * Reads the cell values of an xlsx workbook held in memory. The zip package is opened, and the
 * root relationships give the workbook part. The workbook lists the sheets, and its relationships
 * lead to the shared strings and to each sheet's part, which is parsed into a hash from a packed
 * row and column key to a value. Caller limits bound the file size, zip entries, part sizes, sheet
 * count and total cells, and any failure leaves the reader cleared. Reads then go to the current
 * sheet, which starts at the workbook's active tab.
 */
#include "XlsxReader.h"

#include "ZipReader.h"

#include <QFile>
#include <QVector>
#include <QXmlStreamReader>

namespace {

// Holds one <Relationship> of a .rels part. The external flag marks TargetMode="External", and
// load refuses such a target for a sheet.
struct Relationship
{
    QString id;
    QString type;
    QString target;
    bool external = false;
};

// Holds one <sheet> of the workbook: its shown name and the id that picks its part among the
// workbook's relationships.
struct SheetEntry
{
    QString name;
    QString relationshipId;
};

quint64 cellKey(int row, int column)
{
    // The row sits above bit 16 and the column in the low 16 bits, so "B12" gives (12 << 16) | 2 =
    // 786434. Keys stay distinct only while columns stay below 65536.
    return (quint64(row) << 16) | quint64(column);
}

// The next token, or false at the end or on an error. Parts of a workbook
// have no document type declaration; one is refused rather than have its
// entities expanded.
bool nextToken(QXmlStreamReader& xml)
{
    if (xml.atEnd())
        return false;
    if (xml.readNext() == QXmlStreamReader::DTD) {
        xml.raiseError(QStringLiteral("document type declarations are not read"));
        return false;
    }
    return !xml.hasError();
}

bool isStart(const QXmlStreamReader& xml, const char* name)
{
    // Only the local name is compared; the prefix and namespace are ignored.
    return xml.tokenType() == QXmlStreamReader::StartElement && xml.name() == QLatin1String(name);
}

bool isEnd(const QXmlStreamReader& xml, const char* name)
{
    return xml.tokenType() == QXmlStreamReader::EndElement && xml.name() == QLatin1String(name);
}

// The relationship id of a <sheet>: the "id" attribute of the relationships
// namespace, whatever its prefix and whichever of its namespace names.
QString relationshipIdAttribute(const QXmlStreamReader& xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    for (const QXmlStreamAttribute& attribute : attributes) {
        // The first namespaced attribute with the local name "id" wins, and an unprefixed "id" is
        // never taken.
        if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    }
    return {};
}

// At the start tag of <si> or <is>: the text of all its runs joined;
// phonetic hints (<rPh>) are not part of the value.
bool readRichText(QXmlStreamReader& xml, QString* text)
{
    text->clear();
    // depth starts at 1 for the <si> or <is> itself and returns to 0 at its end tag, which leaves
    // the reader on that end tag.
    int depth = 1;
    while (depth > 0 && nextToken(xml)) {
        if (xml.isStartElement()) {
            // readElementText and skipCurrentElement both stop on the element's own end tag, so
            // <t> and <rPh> leave depth unchanged. Any other element, such as <r>, counts up, and
            // its end tag counts down.
            if (xml.name() == QLatin1String("t"))
                text->append(xml.readElementText(QXmlStreamReader::SkipChildElements));
            else if (xml.name() == QLatin1String("rPh"))
                xml.skipCurrentElement();
            else
                ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // A part that ends before the element closes counts as a failure even when the reader has no
    // error.
    return depth == 0 && !xml.hasError();
}

bool parseRelationships(const QByteArray& data, QList<Relationship>* relationships)
{
    QXmlStreamReader xml(data);
    while (nextToken(xml)) {
        if (!isStart(xml, "Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        Relationship relationship;
        // Missing attributes give empty texts.
        relationship.id = attributes.value(QLatin1String("Id")).toString();
        relationship.type = attributes.value(QLatin1String("Type")).toString();
        relationship.target = attributes.value(QLatin1String("Target")).toString();
        // Any other or missing TargetMode counts as internal.
        relationship.external = attributes.value(QLatin1String("TargetMode")) == QLatin1String("External");
        relationships->append(relationship);
    }
    return !xml.hasError();
}

bool parseWorkbook(const QByteArray& data, int maxSheets, QList<SheetEntry>* sheets, int* activeTab)
{
    QXmlStreamReader xml(data);
    // A <sheet> element counts only between <sheets> and </sheets>.
    bool inSheets = false;
    while (nextToken(xml)) {
        if (isStart(xml, "sheets")) {
            inSheets = true;
        } else if (isEnd(xml, "sheets")) {
            inSheets = false;
        } else if (inSheets && isStart(xml, "sheet")) {
            // The check comes before the append, so exactly maxSheets sheets are accepted and one
            // more fails the whole parse.
            if (sheets->size() >= maxSheets) {
                xml.raiseError(QStringLiteral("too many sheets"));
                break;
            }
            // A missing id gives an empty text, which load later refuses.
            sheets->append({xml.attributes().value(QLatin1String("name")).toString(), relationshipIdAttribute(xml)});
        } else if (isStart(xml, "workbookView") && *activeTab < 0) {
            bool ok = false;
            const int tab = xml.attributes().value(QLatin1String("activeTab")).toInt(&ok);
            if (ok)
                *activeTab = tab;
        }
    }
    return !xml.hasError();
}

bool parseSharedStrings(const QByteArray& data, QVector<QString>* strings)
{
    QXmlStreamReader xml(data);
    while (nextToken(xml)) {
        if (!isStart(xml, "si"))
            continue;
        QString text;
        if (!readRichText(xml, &text))
            break;
        // A string's index is its position in the vector, so strings are appended in document
        // order.
        strings->append(text);
    }
    return !xml.hasError();
}

// "B12" to row 12, column 2; false for anything else or outside the sheet.
bool parseCellReference(const QStringRef& reference, int* row, int* column)
{
    int i = 0;
    int col = 0;
    const int n = reference.size();
    for (; i < n; ++i) {
        const ushort c = reference.at(i).unicode();
        if (c < 'A' || c > 'Z')
            break;
        // Only uppercase letters count, and the value is checked after each letter, so it cannot
        // overflow; "AB" gives 1 * 26 + 2 = 28.
        col = col * 26 + (c - 'A' + 1);
        if (col > XlsxReader::kMaxColumns)
            return false;
    }
    // Letters must come first and digits must follow, so "12" and "B" both fail.
    if (i == 0 || i == n)
        return false;
    int r = 0;
    for (; i < n; ++i) {
        const ushort c = reference.at(i).unicode();
        if (c < '0' || c > '9')
            return false;
        // Each digit is checked against kMaxRows. Leading zeros pass, so "B007" is row 7, while
        // "B0" fails below.
        r = r * 10 + (c - '0');
        if (r > XlsxReader::kMaxRows)
            return false;
    }
    if (r == 0)
        return false;
    *row = r;
    *column = col;
    return true;
}

// An empty text is still a value; QVariant would take a null QString for
// none.
QVariant textValue(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant cellValue(const QString& type, const QString& v, bool hasV, const QString& inlineText, bool hasInline,
                   const QVector<QString>& sharedStrings)
{
    // For a shared string, the trimmed value is taken as an index; an index that is not a number
    // or lies outside the table drops the cell.
    if (type == QLatin1String("s")) {
        if (!hasV)
            return {};
        bool ok = false;
        const qint64 index = v.trimmed().toLongLong(&ok);
        if (!ok || index < 0 || index >= sharedStrings.size())
            return {};
        return textValue(sharedStrings.at(int(index)));
    }
    // The <is> text is preferred, and otherwise a <v> is taken as text.
    if (type == QLatin1String("inlineStr")) {
        if (hasInline)
            return textValue(inlineText);
        return hasV ? textValue(v) : QVariant();
    }
    // Every remaining type without a <v> has no value, so the cell is dropped.
    if (!hasV)
        return {};
    if (type == QLatin1String("b")) {
        const QString flag = v.trimmed();
        // Only these four spellings become booleans; any other text stays as text.
        if (flag == QLatin1String("1") || flag == QLatin1String("true"))
            return true;
        if (flag == QLatin1String("0") || flag == QLatin1String("false"))
            return false;
        return textValue(v);
    }
    // A missing type means a number, and an unparsable one is kept as text: "1,5" stays "1,5".
    if (type.isEmpty() || type == QLatin1String("n")) {
        const QString number = v.trimmed();
        if (number.isEmpty())
            return {};
        bool ok = false;
        const double value = number.toDouble(&ok);
        return ok ? QVariant(value) : textValue(v);
    }
    // "str" (a formula's cached text), "e" (an error such as #N/A), "d" (an
    // ISO date): the stored text.
    return textValue(v);
}

// Parses one worksheet part into a cell hash and raises a reader error once a new cell would
// exceed its budget. The shared strings are held by reference, so they must outlive the parser.
class WorksheetParser
{
public:
    WorksheetParser(const QByteArray& data, const QVector<QString>& sharedStrings, qint64 cellBudget)
        : m_xml(data)
        , m_sharedStrings(sharedStrings)
        , m_cellBudget(cellBudget)
    {
    }

    bool parse(QHash<quint64, QVariant>* cells)
    {
        m_cells = cells;
        bool inSheetData = false;
        while (nextToken(m_xml)) {
            if (isStart(m_xml, "sheetData"))
                inSheetData = true;
            else if (isEnd(m_xml, "sheetData"))
                inSheetData = false;
            else if (inSheetData && isStart(m_xml, "row"))
                startRow();
            else if (inSheetData && isStart(m_xml, "c"))
                readCell();
        }
        return !m_xml.hasError();
    }

private:
    // Rows and cells may leave out their reference: a row then follows the
    // previous row, a cell the previous cell of its row.
    void startRow()
    {
        const QStringRef reference = m_xml.attributes().value(QLatin1String("r"));
        if (reference.isNull()) {
            // A row without "r" follows the last placed row, so "5" is followed by 6. A bad "r",
            // or a row past kMaxRows, gets 0; the unreferenced cells of such a row are dropped.
            m_row = m_lastRow < XlsxReader::kMaxRows ? m_lastRow + 1 : 0;
        } else {
            bool ok = false;
            const int row = reference.toInt(&ok);
            m_row = ok && row >= 1 && row <= XlsxReader::kMaxRows ? row : 0;
        }
        if (m_row > 0)
            m_lastRow = m_row;
        // Unreferenced cells of a new row start at column 1.
        m_column = 0;
    }

    void readCell()
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        const QStringRef reference = attributes.value(QLatin1String("r"));
        const QString type = attributes.value(QLatin1String("t")).toString();
        int row = 0;
        int column = 0;
        if (reference.isNull()) {
            row = m_row;
            // An unreferenced cell takes the current row and the next column. A column already at
            // kMaxColumns gives 0, which drops the cell.
            column = m_column < XlsxReader::kMaxColumns ? m_column + 1 : 0;
        } else if (!parseCellReference(reference, &row, &column)) {
            row = 0;
        }
        // Only a placed cell moves the column on.
        if (row > 0 && column > 0)
            m_column = column;

        QString v;
        QString inlineText;
        bool hasV = false;
        bool hasInline = false;
        // Each child is consumed through its own end tag, so the first end tag seen here is the
        // cell's </c>.
        while (nextToken(m_xml)) {
            if (m_xml.isEndElement())
                break;
            if (!m_xml.isStartElement())
                continue;
            if (m_xml.name() == QLatin1String("v")) {
                v = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
                hasV = true;
            } else if (m_xml.name() == QLatin1String("is")) {
                // A damaged <is> counts as no inline text.
                hasInline = readRichText(m_xml, &inlineText);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        if (m_xml.hasError() || row <= 0 || column <= 0)
            return;

        const QVariant value = cellValue(type, v, hasV, inlineText, hasInline, m_sharedStrings);
        if (!value.isValid())
            return;
        const quint64 key = cellKey(row, column);
        // Rewriting an existing key is allowed even at the budget; only a new key beyond it fails.
        // With a budget of 0, the first new cell fails.
        if (m_cells->size() >= m_cellBudget && !m_cells->contains(key)) {
            m_xml.raiseError(QStringLiteral("too many cells"));
            return;
        }
        m_cells->insert(key, value);
    }

    QXmlStreamReader m_xml;
    const QVector<QString>& m_sharedStrings;
    // This is the number of cells this part may add: maxCells minus the cells of the parts already
    // parsed.
    qint64 m_cellBudget;
    QHash<quint64, QVariant>* m_cells = nullptr;
    // m_row is the current row (0 means unplaced), m_lastRow the last placed row, and m_column the
    // last placed column in the row.
    int m_row = 0;
    int m_lastRow = 0;
    int m_column = 0;
};

QString directoryOf(const QString& part)
{
    // "xl/workbook.xml" gives "xl", and a name without a slash gives an empty text, the package
    // root.
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// A relationship target as a zip entry name: relative to the directory of
// the part that refers to it, or absolute from the package root.
QString resolveTarget(const QString& directory, const QString& target)
{
    // With "xl" as the directory, "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml". A ".."
    // above the root is dropped, so "../../x" gives "x". Empty and "." segments vanish, so a
    // leading slash is removed.
    const QString path = target.startsWith(QLatin1Char('/')) ? target : directory + QLatin1Char('/') + target;
    QStringList parts;
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(segment);
    }
    return parts.join(QLatin1Char('/'));
}

bool readPart(ZipReader& zip, const QString& name, QByteArray* content)
{
    const QString entry = zip.findEntry(name);
    // An empty result from findEntry counts as a missing part.
    return !entry.isEmpty() && zip.read(entry, content);
}

bool readRelationships(ZipReader& zip, const QString& part, QList<Relationship>* relationships)
{
    const QString directory = directoryOf(part);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the root, an empty part, gives
    // "_rels/.rels".
    const QString name = (directory.isEmpty() ? QString() : directory + QLatin1Char('/')) + QStringLiteral("_rels/")
                         + part.mid(directory.isEmpty() ? 0 : directory.size() + 1) + QStringLiteral(".rels");
    if (zip.findEntry(name).isEmpty())
        return true; // a part without relationships
    QByteArray data;
    return readPart(zip, name, &data) && parseRelationships(data, relationships);
}

// The workbook part the package names, or where it usually is.
bool findWorkbookPart(ZipReader& zip, QString* part)
{
    QList<Relationship> relationships;
    if (!readRelationships(zip, QString(), &relationships))
        return false;
    for (const Relationship& relationship : qAsConst(relationships)) {
        // The first internal relationship whose type ends in "/officeDocument" wins, and its
        // target is resolved from the root.
        if (!relationship.external && relationship.type.endsWith(QLatin1String("/officeDocument"))) {
            *part = resolveTarget(QString(), relationship.target);
            return true;
        }
    }
    *part = QStringLiteral("xl/workbook.xml");
    return true;
}

// A workbook without shared strings has none; one that names a part that
// is missing or damaged is damaged.
bool readSharedStrings(ZipReader& zip, const QString& directory, const QList<Relationship>& relationships,
                       QVector<QString>* strings)
{
    for (const Relationship& relationship : relationships) {
        // Only the first internal shared-strings relationship is read.
        if (!relationship.external && relationship.type.endsWith(QLatin1String("/sharedStrings"))) {
            QByteArray data;
            return readPart(zip, resolveTarget(directory, relationship.target), &data)
                   && parseSharedStrings(data, strings);
        }
    }
    return true;
}

} // namespace

XlsxReader::XlsxReader(const Limits& limits)
    : m_limits(limits)
{
}

bool XlsxReader::open(const QString& path)
{
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file whose reported size already exceeds the limit is refused before any read.
    if (file.size() > m_limits.maxFileSize)
        return false;
    // Read in pieces: the size of a special file says nothing, and one read
    // of the largest allowed size would allocate all of it at once.
    constexpr qint64 kPiece = 256 * 1024;
    QByteArray data;
    data.reserve(int(file.size()));
    for (;;) {
        const QByteArray piece = file.read(kPiece);
        if (piece.isEmpty())
            break;
        // The size is checked before the append, so the buffer never grows past maxFileSize, even
        // for a file that keeps growing.
        if (data.size() + piece.size() > m_limits.maxFileSize)
            return false;
        data.append(piece);
    }
    return openData(data);
}

bool XlsxReader::openData(const QByteArray& data)
{
    // Clearing first means a failed load never leaves the previous workbook readable.
    clear();
    if (data.size() > m_limits.maxFileSize || !load(data)) {
        // Clearing again drops the sheets that were appended before the failure.
        clear();
        return false;
    }
    m_loaded = true;
    return true;
}

void XlsxReader::clear()
{
    m_loaded = false;
    m_sheets.clear();
    // -1 means there is no current sheet; read and currentSheetName return empty values then.
    m_current = -1;
}

bool XlsxReader::load(const QByteArray& data)
{
    ZipReader::Limits zipLimits;
    zipLimits.maxEntries = m_limits.maxEntries;
    zipLimits.maxEntrySize = m_limits.maxPartSize;
    zipLimits.maxTotalSize = m_limits.maxTotalSize;
    ZipReader zip(zipLimits);
    if (!zip.open(data))
        return false;

    QString workbookPart;
    if (!findWorkbookPart(zip, &workbookPart))
        return false;
    QByteArray bytes;
    QList<SheetEntry> entries;
    int activeTab = -1;
    // bytes is reused below for each sheet part.
    if (!readPart(zip, workbookPart, &bytes) || !parseWorkbook(bytes, m_limits.maxSheets, &entries, &activeTab))
        return false;
    QList<Relationship> relationships;
    if (!readRelationships(zip, workbookPart, &relationships))
        return false;
    const QString directory = directoryOf(workbookPart);
    QVector<QString> sharedStrings;
    if (!readSharedStrings(zip, directory, relationships, &sharedStrings))
        return false;

    // Sheets that name the same part share its cells, so a part is parsed
    // (and counted against the limits) once.
    QHash<QString, Cells> parsed;
    qint64 cellCount = 0;
    QHash<QString, int> relationshipById; // the first of each id
    // Walking backwards leaves the first occurrence of a duplicated id in the hash.
    for (int i = relationships.size() - 1; i >= 0; --i)
        relationshipById.insert(relationships.at(i).id, i);
    for (const SheetEntry& entry : qAsConst(entries)) {
        const auto found = relationshipById.constFind(entry.relationshipId);
        // A sheet with no id, an unknown id, an external target or a part missing from the zip
        // fails the whole load.
        if (entry.relationshipId.isEmpty() || found == relationshipById.constEnd())
            return false;
        const Relationship& relationship = relationships.at(found.value());
        if (relationship.external)
            return false;
        const QString entryName = zip.findEntry(resolveTarget(directory, relationship.target));
        if (entryName.isEmpty())
            return false;
        auto it = parsed.find(entryName);
        if (it == parsed.end()) {
            Cells cells;
            if (!zip.read(entryName, &bytes))
                return false;
            // The budget is what is left: with maxCells 1000 and 600 cells parsed, this part may
            // add 400.
            WorksheetParser parser(bytes, sharedStrings, m_limits.maxCells - cellCount);
            if (!parser.parse(&cells))
                return false;
            cellCount += cells.size();
            it = parsed.insert(entryName, cells);
        }
        // QHash is implicitly shared, so sheets that name the same part share one hash, counted
        // once.
        m_sheets.append({entry.name, it.value()});
    }

    if (!m_sheets.isEmpty())
        m_current = activeTab >= 0 && activeTab < m_sheets.size() ? activeTab : 0;
    return true;
}

QStringList XlsxReader::sheetNames() const
{
    QStringList names;
    for (const Sheet& sheet : m_sheets)
        names.append(sheet.name);
    return names;
}

bool XlsxReader::selectSheet(const QString& name)
{
    for (int i = 0; i < m_sheets.size(); ++i) {
        // The comparison is exact and case-sensitive, and the first sheet with a duplicated name
        // wins.
        if (m_sheets.at(i).name == name) {
            m_current = i;
            return true;
        }
    }
    return false;
}

bool XlsxReader::selectSheet(int index)
{
    if (index < 0 || index >= m_sheets.size())
        return false;
    m_current = index;
    return true;
}

QString XlsxReader::currentSheetName() const
{
    return m_current >= 0 ? m_sheets.at(m_current).name : QString();
}

QVariant XlsxReader::read(int row, int column) const
{
    // Out-of-range coordinates return an invalid QVariant without a lookup, so they cannot hit
    // another cell's packed key.
    if (m_current < 0 || row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        return {};
    // An empty cell gives an invalid QVariant, while an empty text is a valid empty string.
    return m_sheets.at(m_current).cells.value(cellKey(row, column));
}
