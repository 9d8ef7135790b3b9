#pragma once

#include <QString>

// What the identification answer told about the device of the current
// link; the defaults hold before the first answer and after the link ends.
// GUI thread only.

enum ComtradeAlgorithmCode {
    ALGO_DFT = 1,
    ALGO_90DEG = 2,
    ALGO_DCFILTERING = 4,
    ALGO_DCFILTERING_DFT = 5,
    ALGO_DCFILTERING_90DEG = 6,
    ALGO_DCFILTERING4 = 8,
    ALGO_DCFILTERING4_DFT = 9,
    ALGO_DCFILTERING4_90DEG = 10,
};

extern QString G_deviceModel;
extern QString G_deviceVersion;
extern QString G_deviceCrc;
extern int G_deviceLanguage; // 0 Chinese, 1 English, 2 Russian
extern int G_comtradeAlgorithm; // a ComtradeAlgorithmCode

QString deviceModel();
void setDeviceModel(const QString& model);
QString deviceVersion();
void setDeviceVersion(const QString& version);
QString deviceCrc();
void setDeviceCrc(const QString& crc);
int deviceLanguage();
void setDeviceLanguage(int language);
int comtradeAlgorithm();
void setComtradeAlgorithm(int algorithm);

void resetGlobals();

// "Chinese", "English" or "Russian"; unknown codes are English.
QString languageName(int code);
// Unknown codes name the plain DFT.
QString comtradeAlgorithmName(int code);
