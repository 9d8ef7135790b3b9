#pragma once

#include <QString>

class QPushButton;
class QWidget;

// What the device pages share for their messages, code prompts and
// buttons. Every text comes translated by the page that shows it.

// A user message: an AutoCloseDialog (without a parent window unless one is
// given), run modally with the icon resource; returns what exec() returned.
int runMessage(const QString& title, const QString& text, const QString& icon, int seconds,
               QWidget* parent = nullptr);

// The confirm-code or password prompt, with the page as parent; true when
// the code was accepted.
bool runCodePrompt(QWidget* page, const QString& code);

// A text from the device or a file name for a button, tab or action: every
// "&" doubled, so that it shows as it is and makes no shortcut.
QString literalButtonText(const QString& text);

// A push button of a page's "Operation" box, with its icon and object name.
QPushButton* operationButton(const QString& icon, const QString& text, const QString& objectName, QWidget* parent);

// What follows a table export: after a save the question, a line break and
// the path (OK opens the folder that holds the file); after a failure its
// note.
void showSaveResult(bool saved, const QString& path, const QString& title, const QString& question,
                    const QString& failure, QWidget* parent = nullptr);
