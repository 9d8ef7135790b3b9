#pragma once

#include <QString>

// Whether a text (such as one from the device) can serve as one file or
// folder name: not empty, not "." or "..", no path separator, no character
// or reserved name that Windows refuses, no trailing dot or blank.
bool isValidFileName(const QString& name);
