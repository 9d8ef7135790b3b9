/*
 * Turns a parsed configuration and its samples into the viewer's rows and per-row sample vectors.
 * buildComtradeData lays out rows in a fixed order: one row for each analog channel, under a
 * unique name, then line-to-line difference rows for each complete phase group found among the
 * channel names, then one row for each digital channel. It then walks the samples once, appending
 * each row's raw and scaled values and tracking their extremes, and finally keys both vector sets
 * by row name. The first rows line up with the analog channels by index, and the sample pass
 * relies on that.
 */
#include "ComtradeData.h"

#include "ComtradeAnalysis.h"
#include "DeviceState.h"

#include <QSet>

#include <cmath>

namespace {

enum class DcTracking { Scaled, DcFiltering, DcFiltering4 };

// Only the six DC-filtering codes pick a filter for the tracked extremes. Every other code, known
// or not, tracks the scaled value.
DcTracking dcTracking(int dcCode)
{
    switch (dcCode) {
    case ALGO_DCFILTERING:
    case ALGO_DCFILTERING_DFT:
    case ALGO_DCFILTERING_90DEG:
        return DcTracking::DcFiltering;
    case ALGO_DCFILTERING4:
    case ALGO_DCFILTERING4_DFT:
    case ALGO_DCFILTERING4_90DEG:
        return DcTracking::DcFiltering4;
    default:
        return DcTracking::Scaled;
    }
}

// This is the matching key for phase group names, so "Ua 1" becomes "UA1".
QString normalised(const QString& name)
{
    QString upper = name.toUpper();
    upper.remove(QLatin1Char(' '));
    return upper;
}

// name, or name with the row number appended (again) until no row has it.
QString uniqueName(const QString& name, int rowNumber, const QSet<QString>& used)
{
    // With a row number of 2, a second "IA" becomes "IA2", and if that is taken too, "IA22".
    QString unique = name;
    while (used.contains(unique))
        unique += QString::number(rowNumber);
    return unique;
}

// The viewer scales by the extremes, so they stay finite: an infinite or
// undefined value is not tracked.
void track(ChannelRow& row, double v)
{
    if (!std::isfinite(v))
        return;
    row.maxValue = qMax(row.maxValue, v);
    row.minValue = qMin(row.minValue, v);
}

// This is a difference row. Its processed value is scaled first minus scaled second, and its raw
// value is raw first minus raw second; both indices point into the analog channels.
struct Derived
{
    int row = -1;
    int first = -1; // analog channels: first minus second
    int second = -1;
};

} // namespace

// The row number is the 1-based position, so a repeated name takes its own position: ["U", "U"]
// gives ["U", "U2"].
QStringList analogRowNames(const QStringList& channelNames)
{
    QStringList names;
    QSet<QString> used;
    for (const QString& name : channelNames) {
        names << uniqueName(name, names.size() + 1, used);
        used.insert(names.last());
    }
    return names;
}

// There are fourteen candidate triples: UA/UB/UC and UR/US/UT, each bare or followed by H, L, 1,
// 2, 3 or 4. Their indices stay -1 until a channel matches.
QVector<PhaseGroup> phaseGroupCandidates()
{
    QVector<PhaseGroup> groups;
    for (const char* family : {"ABC", "RST"}) {
        const QString a = QStringLiteral("U") + QLatin1Char(family[0]);
        const QString b = QStringLiteral("U") + QLatin1Char(family[1]);
        const QString c = QStringLiteral("U") + QLatin1Char(family[2]);
        for (const QString& suffix : {QString(), QStringLiteral("H"), QStringLiteral("L"), QStringLiteral("1"),
                                      QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")})
            groups.append(PhaseGroup(-1, a + suffix, -1, b + suffix, -1, c + suffix));
    }
    return groups;
}

ComtradeData buildComtradeData(const ComtradeConfig& config, const QVector<ComtradeSample>& samples, int dcCode)
{
    ComtradeData data;
    data.phaseGroups = phaseGroupCandidates();
    const QVector<AnalogChannel>& analog = config.analogChannels;
    const QVector<DigitalChannel>& digital = config.digitalChannels;
    QStringList analogNames;
    for (const AnalogChannel& channel : analog)
        analogNames << channel.name;
    analogNames = analogRowNames(analogNames);
    QSet<QString> used;

    for (int i = 0; i < analog.size(); ++i) {
        const AnalogChannel& channel = analog.at(i);
        ChannelRow row;
        row.name = analogNames.at(i);
        row.unit = channel.unit;
        row.phase = channel.phase;
        row.a = channel.a;
        row.b = channel.b;
        used.insert(row.name);
        data.rows.append(row);
        // Matching uses the channel's own name normalised, not its unique row name. When two
        // channels give the same key, the index of the later one stays.
        const QString key = normalised(channel.name);
        for (PhaseGroup& group : data.phaseGroups) {
            if (key == group.nameA)
                group.indexA = i;
            else if (key == group.nameB)
                group.indexB = i;
            else if (key == group.nameC)
                group.indexC = i;
        }
    }

    // A derived name that an analog row, a digital channel or an earlier derived row already has
    // is skipped, so recorded line voltages are not duplicated.
    QSet<QString> recorded = used;
    for (const DigitalChannel& channel : digital)
        recorded.insert(channel.name);
    QVector<Derived> derived;
    for (PhaseGroup& group : data.phaseGroups) {
        if (!group.isComplete())
            continue;
        const struct {
            QString name;
            int* row;
            int first;
            int second;
        } lines[] = {{group.nameAB(), &group.rowAB, group.indexA, group.indexB},
                     {group.nameBC(), &group.rowBC, group.indexB, group.indexC},
                     {group.nameCA(), &group.rowCA, group.indexC, group.indexA}};
        for (const auto& line : lines) {
            if (recorded.contains(line.name))
                continue;
            ChannelRow row;
            row.name = line.name;
            row.unit = QStringLiteral("V");
            // The derived row takes the scaling of phase A's channel.
            row.a = analog.at(group.indexA).a;
            row.b = analog.at(group.indexA).b;
            *line.row = data.rows.size();
            derived.append({data.rows.size(), line.first, line.second});
            used.insert(row.name);
            recorded.insert(row.name);
            data.rows.append(row);
        }
    }

    // Digital rows start after the derived ones. Their fixed range of -1 to 1 is never passed to
    // track.
    const int firstDigitalRow = data.rows.size();
    for (const DigitalChannel& channel : digital) {
        ChannelRow row;
        row.name = uniqueName(channel.name, data.rows.size() + 1, used);
        row.isDigital = true;
        row.maxValue = 1.0;
        row.minValue = -1.0;
        used.insert(row.name);
        data.rows.append(row);
    }
    for (const ChannelRow& row : qAsConst(data.rows))
        data.channelNames.append(row.name);

    // One vector per row, filled in place; the maps get them at the end.
    const int count = samples.size();
    QVector<QVector<double>> raw(data.rows.size());
    QVector<QVector<double>> processed(data.rows.size());
    for (int r = 0; r < data.rows.size(); ++r) {
        raw[r].reserve(count);
        processed[r].reserve(count);
    }
    data.times.reserve(count);

    const DcTracking tracking = dcTracking(dcCode);
    QVector<bool> isDc(analog.size());
    QVector<DcParameter> dcParameters(analog.size());
    for (int j = 0; j < analog.size(); ++j) {
        // A channel tracks its DC-filtered instant value only with a DC-filtering algorithm and a
        // DC-style name. Its processed vector still holds a*x either way.
        isDc[j] = tracking != DcTracking::Scaled && isDcChannelName(analog.at(j).name);
        // By the row's name first, as this program's .hdr names a repeated
        // channel; else by the name the channel has in the record.
        const QString& rowName = data.rows.at(j).name;
        // A channel without parameters under either name keeps a default DcParameter and gets no
        // entry in data.dcParameters.
        auto found = config.dcParameters.constFind(rowName);
        if (found == config.dcParameters.constEnd())
            found = config.dcParameters.constFind(analog.at(j).name);
        if (found != config.dcParameters.constEnd()) {
            dcParameters[j] = found.value();
            data.dcParameters.insert(rowName, found.value());
        }
    }

    QVector<double> rawValues(analog.size());
    QVector<double> scaledValues(analog.size());
    for (const ComtradeSample& sample : samples) {
        data.times.append(sample.timestamp);
        for (int j = 0; j < analog.size(); ++j) {
            // A sample shorter than the channel count gives 0 for the missing values, so every
            // vector holds exactly one entry per sample.
            const double x = j < sample.analogValues.size() ? sample.analogValues.at(j) : 0.0;
            const double scaled = analog.at(j).a * x;
            rawValues[j] = x;
            scaledValues[j] = scaled;
            raw[j].append(x);
            processed[j].append(scaled);
            double v = scaled;
            if (isDc[j]) {
                const DcParameter& p = dcParameters.at(j);
                v = tracking == DcTracking::DcFiltering ? dcFilteringInstant(x, p.p1, p.p2, p.p0)
                                                        : dcFiltering4Instant(x, p.p1, p.p2, p.p0);
            }
            track(data.rows[j], v);
        }
        for (const Derived& line : qAsConst(derived)) {
            // scaledValues and rawValues already hold this sample's analog values by channel
            // index, because the loop above fills them before any difference is taken.
            const double difference = scaledValues.at(line.first) - scaledValues.at(line.second);
            raw[line.row].append(rawValues.at(line.first) - rawValues.at(line.second));
            processed[line.row].append(difference);
            track(data.rows[line.row], difference);
        }
        for (int j = 0; j < digital.size(); ++j) {
            const double state = j < sample.digitalValues.size() ? double(sample.digitalValues.at(j)) : 0.0;
            raw[firstDigitalRow + j].append(state);
            processed[firstDigitalRow + j].append(state);
        }
    }

    // Every row name is distinct (analog names are made unique, derived duplicates are skipped,
    // digital names are made unique), so no insert overwrites another row's vectors.
    for (int r = 0; r < data.rows.size(); ++r) {
        data.rawSamples.insert(data.rows.at(r).name, raw.at(r));
        data.processedSamples.insert(data.rows.at(r).name, processed.at(r));
    }
    return data;
}
