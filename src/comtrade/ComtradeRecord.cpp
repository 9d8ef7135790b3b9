/*
 * Formats the parsed .cfg content and single samples as multi-line text for the Qt debug stream;
 * readCfg logs the config it read this way.
 */
#include "ComtradeRecord.h"

#include <QDebug>

QDebug operator<<(QDebug debug, const ComtradeConfig& config)
{
    // The saver restores the caller's spacing and quoting when it goes out of scope, so nospace()
    // and noquote() affect only this output.
    QDebugStateSaver saver(debug);
    debug.nospace().noquote();
    debug << "ComtradeConfig {\n";
    debug << "  recordingDevice: " << config.recordingDevice << "\n";
    debug << "  totalChannels: " << config.totalChannels << ", analogChannelCount: " << config.analogChannelCount
          << ", digitalChannelCount: " << config.digitalChannelCount << "\n";
    debug << "  analogChannels:\n";
    for (const AnalogChannel& channel : config.analogChannels) {
        debug << "    [" << channel.index << "] " << channel.name << ", phase: " << channel.phase
              << ", unit: " << channel.unit << ", a: " << channel.a << ", b: " << channel.b << "\n";
    }
    debug << "  digitalChannels:\n";
    for (const DigitalChannel& channel : config.digitalChannels)
        debug << "    [" << channel.index << "] " << channel.name << "\n";
    debug << "  sampleRate: " << config.sampleRate << ", sampleCount: " << config.sampleCount << "\n";
    debug << "  datetime: " << config.datetime.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")) << "\n";
    debug << "  dataFileType: " << config.dataFileType << "\n";
    debug << "}";
    return debug;
}

namespace {

// Prints values as "[1, 2, 3]", with separators only between items; works for any container that
// has size() and at().
template <typename Values>
void putList(QDebug& debug, const Values& values)
{
    debug << "[";
    for (int i = 0; i < values.size(); ++i)
        debug << (i > 0 ? ", " : "") << values.at(i);
    debug << "]";
}

} // namespace

QDebug operator<<(QDebug debug, const ComtradeSample& sample)
{
    QDebugStateSaver saver(debug);
    debug.nospace().noquote();
    debug << "ComtradeSample {\n";
    // The timestamp is printed as the raw double in microseconds.
    debug << "  index: " << sample.index << ", timestamp: " << sample.timestamp << "\n";
    debug << "  analogValues: ";
    putList(debug, sample.analogValues);
    debug << "\n  digitalValues: ";
    putList(debug, sample.digitalValues);
    debug << "\n}";
    return debug;
}
