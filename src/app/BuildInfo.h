#pragma once

#include <QString>
#include <QtGlobal>

// What the build knows about itself: the version and commit come from the
// build system, the rest are our own constants.

// The project version, as in the main window's title.
QString appVersion();
// The short commit id of the sources built, or "unknown".
QString appCommit();

constexpr char kReleaseDate[] = "2026-12-16"; // yyyy-MM-dd
// Shown translated, in the About box's context.
constexpr char kCompanyLine[] = QT_TRANSLATE_NOOP("AboutDialog", "Tarvinel Electric Co., Ltd.");
constexpr char kContactAddress[] = "support@example.com";
constexpr char kMakerName[] = "Tarvinel Electric";
