// Arbitrary bytes into the codec and into both receive modes of the engine.
#include "IEC103MessageDispatcher.h"

#include <cstddef>
#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    Q_UNUSED(silenced);
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    const ParsedAsdu asdu = IEC103MessageDispatcher::parseAsdu(bytes);
    for (const AsduItem& item : asdu.items)
        IEC103MessageDispatcher::decodeItemValues(item);
    IEC103MessageDispatcher::describeAsduValues(asdu);
    IEC103MessageDispatcher::formatAsduHex(asdu);
    IEC103MessageDispatcher::itemStartOffsets(asdu);
    IEC103MessageDispatcher::serializeAsdu(asdu);
    IEC103MessageDispatcher::parseAsduSequence(bytes);

    // With the frame's own common address, so it gets past the address check.
    const uchar address = size > 3 ? data[3] : 0;
    IEC103MessageDispatcher whole;
    whole.setAddress(address);
    whole.buildSelectSettingGroupCommand(address);
    whole.processData(bytes, true);

    // The stream cut into blocks of a size the first byte picks, so the
    // fuzzer also finds ASDUs that straddle blocks.
    IEC103MessageDispatcher stream;
    stream.setAddress(address);
    const int step = size > 0 ? 1 + data[0] % 32 : 1;
    for (int at = 0; at < bytes.size(); at += step)
        stream.processData(bytes.mid(at, step), false);
    stream.processData(bytes, false);
    return 0;
}
