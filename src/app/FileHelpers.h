#pragma once

#include <QString>

// The data directory: "data" in the executable's directory. Not created here.
QString dataDirPath();

// True when the directory exists or could be made, with its missing parents.
bool ensurePathExists(const QString& path);

// The proposed path of an export, without extension: the data directory,
// the prefix, the device's model, version and CRC text (each when set and a
// valid file name part) and the current time.
QString makeDataFilePath(const QString& prefix);

// Opens the folder that holds the file in the desktop's file manager.
void openContainingFolder(const QString& filePath);
