#pragma once

#include <QString>
#include <QVector>

class WholeFileWriter;

// Puts several files in place as one, as the three files of a record:
// either every new file stands, or the earlier files of those names stay as
// they were and no new one does. Each writer must be open and written. All
// are checked whole first; then the earlier files of their names are moved
// aside (to temporary names in their folders) and the new ones put in place
// in the given order. When one cannot be put in place, those already in
// place are removed and the earlier files moved back; after success the
// earlier files are removed. On failure every writer is cancelled and error,
// when given, receives the path that failed and why. A name that is a link
// stays one: the file it points to is the one replaced, as with one file.
bool commitWholeFiles(const QVector<WholeFileWriter*>& files, QString* error = nullptr);
