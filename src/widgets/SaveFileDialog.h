#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every save of the program asks for its file here. A name without an
// extension gets the first extension of the selected filter, as the native
// save dialog of Windows does, before the dialog checks whether the file
// exists: the question whether to replace a file is asked for the name that
// is written. A name that ends in an extension (one of the filter's, or
// another such as ".bmp") keeps it. Returns the name, or an empty text when
// the dialog was cancelled.
QString askSaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filters);

// The extensions a name filter names, in its order: "PNG Image (*.png)"
// gives "png". Patterns with wildcards in their extension count for none.
QStringList filterExtensions(const QString& nameFilter);

// The name with the filter's first extension when it has no extension.
// An extension is what follows the file name's last dot when it is one of
// the filter's (in any case) or one to four letters and digits with at
// least one letter; the time at the end of a proposed name ("14.23.05") or
// a version ("V1.02") is none. A folder, an empty name or a filter without
// an extension leave the name as it is.
QString withFilterExtension(const QString& fileName, const QString& nameFilter);
