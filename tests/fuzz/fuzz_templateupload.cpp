// Device answers, through the engine, into the template upload: the input
// is a stream of ASDUs that the engine reassembles, with the chain waiting
// for the protection names at the start. The chain moves on only with the
// answer it waits for, so the fuzzer finds its way through the steps.
#include "ConnectionManager.h"
#include "DeviceConfiguration.h"
#include "DeviceTemplates.h"
#include "IEC103MessageDispatcher.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    DeviceConfiguration::clearTemplates();
    ConnectionManager manager; // no link: requests are only logged
    IEC103MessageDispatcher engine;
    engine.setAddress(1);
    DeviceConfiguration configuration;
    configuration.setConnection(&manager, QStringLiteral("TCP-0"));
    configuration.setDispatcher(&engine);
    configuration.setupConnections();
    configuration.startUpload();
    engine.processData(bytes, false);
    configuration.onUploadTimeout();
    return 0;
}
