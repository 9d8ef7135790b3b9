#pragma once

#include <QString>

#include <functional>

class MainWindow;
class QApplication;
class QTranslator;
class SingleInstanceGuard;

// The steps of start-up that main runs in order, one function each.

// ":/qss/style.qss" as the application's style sheet; false when it cannot be read.
bool applyStyleSheet();
// Creates the data directory when it is missing.
void ensureDataDirectory();
// Reads, cleans and stores "Application/Language" and installs the
// program's and Qt's translators for it; returns the language name.
QString installTranslators(QTranslator& appTranslator, QTranslator& qtTranslator);
// Reads, checks and stores "Application/Font" and "Application/FontSize"
// and makes them the application font.
void applyApplicationFont();
// A second start knocking at the guard brings the window to the front.
void connectSecondInstance(SingleInstanceGuard* guard, MainWindow* window);

// main: the steps above in order, then the event loop. afterApplication
// runs right after the application object exists (for a benchmark's
// probe; the program passes none).
int runZevo(int& argc, char** argv, const std::function<void(QApplication&)>& afterApplication = {});
