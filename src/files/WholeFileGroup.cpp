#include "WholeFileGroup.h"

#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

struct MovedAside
{
    QString path;
    QString aside;
};

// Renames the file at path to a free name beside it; the name, or an empty
// text when it could not be moved. A rename never replaces a file, so a
// name taken meanwhile only costs another try.
QString moveAside(const QString& path)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString aside = QStringLiteral("%1.%2.aside")
                                  .arg(path, QString::number(QRandomGenerator::global()->generate(), 36));
        if (QFile::rename(path, aside))
            return aside;
        if (!QFileInfo::exists(aside) && !QFileInfo(aside).isSymLink())
            return QString();
    }
    return QString();
}

} // namespace

bool commitWholeFiles(const QVector<WholeFileWriter*>& files, QString* error)
{
    QVector<MovedAside> moved;
    const auto fail = [&](const QString& path, const QString& reason) {
        for (const MovedAside& entry : qAsConst(moved))
            QFile::rename(entry.aside, entry.path);
        for (WholeFileWriter* file : files)
            file->cancel();
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    };

    for (WholeFileWriter* file : files) {
        if (!file->flush())
            return fail(file->path(), file->errorString());
    }
    for (WholeFileWriter* file : files) {
        const QFileInfo target(file->path());
        // A folder in the way is no earlier file; putting the new one in place fails.
        if (!target.isFile() && !target.isSymLink())
            continue;
        const QString aside = moveAside(file->path());
        if (aside.isEmpty())
            return fail(file->path(), QStringLiteral("the earlier file cannot be moved aside"));
        moved.append({file->path(), aside});
    }
    for (int i = 0; i < files.size(); ++i) {
        if (files.at(i)->commit())
            continue;
        const QString reason = files.at(i)->errorString();
        for (int j = 0; j < i; ++j)
            QFile::remove(files.at(j)->path());
        return fail(files.at(i)->path(), reason);
    }
    for (const MovedAside& entry : qAsConst(moved))
        QFile::remove(entry.aside);
    return true;
}
