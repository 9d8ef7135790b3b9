// Feeds the table models values as a device or a workbook might send them:
// any double (NaN, infinities, huge) as value, range, step and new value,
// and any sizes and words for the check tables. The first byte picks the
// model; the rest is a stream of little records (see the readers below).
#include "CheckTableModel.h"
#include "DeviceTemplates.h"
#include "ExclusiveCheckTableModel.h"
#include "SettingsGroupModel.h"

#include <QGuiApplication>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
// ZEVO_LEAK_CHECKS is defined only in AddressSanitizer builds, so the LeakSanitizer disabler below
// is compiled only where its header was included.
#define ZEVO_LEAK_CHECKS 1
#endif
#endif

namespace {

// Reads the fuzz input front to back, one byte at a time; a record cut short by the end of the
// input is completed with zero bytes, so no reader can fail.
class Input
{
public:
    Input(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool atEnd() const { return m_pos >= m_size; }

    uint8_t byte()
    {
        // Once the input is used up this returns 0 without moving on, so atEnd stays true and
        // every read loop ends.
        return m_pos < m_size ? m_data[m_pos++] : 0;
    }

    template<typename T>
    T value()
    {
        T result{};
        // Fills sizeof(T) bytes in host order and copies them into the value; for example a double
        // with only 3 input bytes left gets 5 zero bytes.
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes)
            b = byte();
        std::memcpy(&result, bytes, sizeof(T));
        return result;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// The unit is picked by a byte modulo these 13 entries; NF_SW and NF_ODD match the keys that
// settings() puts into G_nfMaps.
const QStringList kUnits{"", "kV", "@", "BI", "bi", "BO", "DO1", "LED", "xLEDx", "FUNC", "COMM", "NF_SW", "NF_ODD"};

// Calls data() for seven roles and flags() on every cell and throws the results away, so only the
// sanitizers judge the model's answers.
void touchEveryCell(const QAbstractItemModel& model)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            for (int role : {int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::TextAlignmentRole),
                             int(Qt::BackgroundRole), int(Qt::ToolTipRole), int(Qt::UserRole), int(Qt::UserRole + 1)})
                model.data(index, role);
            model.flags(index);
        }
    }
}

QVariant newValue(Input& in)
{
    // One selector byte modulo 5 picks an empty QVariant, a double, an int, a uint or a double
    // written with 17 significant digits; a selector of 7 gives 2, so an int is read from the next
    // four bytes.
    switch (in.byte() % 5) {
    case 0:
        return {};
    case 1:
        return in.value<double>();
    case 2:
        return in.value<int>();
    case 3:
        return in.value<uint>();
    default:
        return QString::number(in.value<double>(), 'g', 17);
    }
}

void settings(Input& in)
{
    // NF_ODD holds entries with a non-numeric key, an extra colon, INT_MAX and a negative key;
    // both entries are cleared again at the end of each input.
    G_nfMaps.insert("NF_SW", {"0:Off", "1:On"});
    G_nfMaps.insert("NF_ODD", {"x:1", "2:a:b", "2147483647:max", "-1:minus"});

    QList<Setting> list;
    QList<QVariant> newValues;
    // Each record is a type byte, a unit byte and four doubles (34 bytes), then one new value; the
    // group is capped at 64 settings.
    while (!in.atEnd() && list.size() < 64) {
        const int type = in.byte() % 5;
        const QString unit = kUnits.at(in.byte() % kUnits.size());
        const double value = in.value<double>();
        const double min = in.value<double>();
        const double max = in.value<double>();
        const double step = in.value<double>();
        // Setting takes max before min, so the reads are passed in that order.
        list.append(Setting("S", unit, value, max, min, step, 0, type));
        newValues.append(newValue(in));
    }

    SettingsGroupModel model;
    model.setExtendedControlWordKeys({"DO", "LED"});
    model.setSettingsGroup(SettingsGroup("G", 1, false, list));
    touchEveryCell(model);
    // One edit per setting row, in the new-value column, with the raw variant of whatever kind
    // newValue produced.
    for (int row = 0; row < newValues.size(); ++row)
        model.setData(model.index(row, SettingsGroupModel::NewValueColumn), newValues.at(row), Qt::EditRole);
    touchEveryCell(model);
    model.firstModifiedIndex();
    model.firstOutOfRangeIndex();
    model.modifiedSettingsGroup();
    model.settingsGroup();
}

template<typename Model>
void checkTable(Input& in, Model& model)
{
    // A byte modulo 24 (or 48) minus 2 gives -2..21 rows and -2..45 columns, so negative sizes are
    // also tried.
    model.setTableSize(in.byte() % 24 - 2, in.byte() % 48 - 2);
    int operations = 0;
    // At most 255 operations, because the counter is incremented before the comparison.
    while (!in.atEnd() && ++operations < 256) {
        const int op = in.byte();
        // Row and column run from -2 to 253, which reaches both sides of any table size set here.
        const int row = int(in.byte()) - 2;
        const int column = int(in.byte()) - 2;
        // The low two bits of op pick the call; in case 2 bit 0x10 is the checked state, so op
        // 0x12 sets a cell to true.
        switch (op % 4) {
        case 0:
            model.setRowValue(row, in.value<int>());
            break;
        case 1:
            model.rowValue(row);
            break;
        case 2:
            model.setData(model.index(row, column), bool(op & 0x10), Qt::UserRole);
            break;
        default:
            model.setTableSize(row, column);
            break;
        }
    }
    touchEveryCell(model);
}

} // namespace

// The icons of the Name column need a GUI application. Qt 5.15's offscreen
// platform never frees the screen it creates, so its set-up is kept out of
// the leak check.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The platform must be chosen before the QGuiApplication below is created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef ZEVO_LEAK_CHECKS
    // The disabler lasts to the end of the function, so the application's construction is left out
    // of the leak check.
    __lsan::ScopedDisabler platformSetUp;
#endif
    // Never deleted: the application lives for the whole fuzzing process.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    switch (in.byte() % 3) {
    case 0:
        settings(in);
        break;
    case 1: {
        CheckTableModel model;
        checkTable(in, model);
        // The row lists include -1 and 100, which lie outside any table size set here.
        model.setColumnEnabledRows(in.byte() % 20, {0, 2, 5, -1, 100});
        model.setColumnCheckedRows(in.byte() % 20, {1, 2, 3});
        model.checkedRowsInColumn(in.byte() % 20);
        break;
    }
    default: {
        ExclusiveCheckTableModel model;
        // Allowed columns are set before the table is sized and edited, so every operation meets
        // them.
        model.setAllowedColumns({{1, {0, 2}}, {3, {40}}});
        checkTable(in, model);
        break;
    }
    }
    // Emptying the map here means the next input starts without these entries.
    G_nfMaps.clear();
    return 0;
}
