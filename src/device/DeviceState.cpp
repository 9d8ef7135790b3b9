/*
 * Stores what is known about the connected device in file-wide globals, which other code may read
 * directly or through the getters and setters here; none of these checks its input. The language
 * and algorithm start from the same two constants that resetGlobals restores. The two name
 * functions turn the stored codes into text for display and logs.
 */
#include "DeviceState.h"

#include <QDebug>

namespace {
// Used by both the initializers and resetGlobals, so a reset state matches the state at program
// start.
constexpr int kDefaultLanguage = 1;
constexpr int kDefaultAlgorithm = ALGO_DFT;
} // namespace

QString G_deviceModel;
QString G_deviceVersion;
QString G_deviceCrc;
int G_deviceLanguage = kDefaultLanguage;
int G_comtradeAlgorithm = kDefaultAlgorithm;

QString deviceModel()
{
    return G_deviceModel;
}

void setDeviceModel(const QString& model)
{
    G_deviceModel = model;
}

QString deviceVersion()
{
    return G_deviceVersion;
}

void setDeviceVersion(const QString& version)
{
    G_deviceVersion = version;
}

QString deviceCrc()
{
    return G_deviceCrc;
}

void setDeviceCrc(const QString& crc)
{
    G_deviceCrc = crc;
}

int deviceLanguage()
{
    return G_deviceLanguage;
}

void setDeviceLanguage(int language)
{
    G_deviceLanguage = language;
}

int comtradeAlgorithm()
{
    return G_comtradeAlgorithm;
}

void setComtradeAlgorithm(int algorithm)
{
    G_comtradeAlgorithm = algorithm;
}

void resetGlobals()
{
    qDebug() << "Reset all global variables to their default values.";
    G_deviceModel.clear();
    G_deviceVersion.clear();
    G_deviceCrc.clear();
    G_deviceLanguage = kDefaultLanguage;
    G_comtradeAlgorithm = kDefaultAlgorithm;
}

// Only 0 and 2 have their own names; 1 and any other code, such as 7, fall to English.
QString languageName(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Chinese");
    case 2:
        return QStringLiteral("Russian");
    default:
        return QStringLiteral("English");
    }
}

// Codes missing from the enumeration, such as 3, read as ALGO_DFT, the same text that code 1
// gives.
QString comtradeAlgorithmName(int code)
{
    switch (code) {
    case ALGO_90DEG:
        return QStringLiteral("ALGO_90DEG");
    case ALGO_DCFILTERING:
        return QStringLiteral("ALGO_DCFILTERING");
    case ALGO_DCFILTERING_DFT:
        return QStringLiteral("ALGO_DCFILTERING_DFT");
    case ALGO_DCFILTERING_90DEG:
        return QStringLiteral("ALGO_DCFILTERING_90DEG");
    case ALGO_DCFILTERING4:
        return QStringLiteral("ALGO_DCFILTERING4");
    case ALGO_DCFILTERING4_DFT:
        return QStringLiteral("ALGO_DCFILTERING4_DFT");
    case ALGO_DCFILTERING4_90DEG:
        return QStringLiteral("ALGO_DCFILTERING4_90DEG");
    default:
        return QStringLiteral("ALGO_DFT");
    }
}
