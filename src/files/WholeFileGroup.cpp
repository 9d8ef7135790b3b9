#include "WholeFileGroup.h"

#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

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

// Where a writer puts its file: a link is followed to the file it points
// to, as the writer does, so that the link stays and the file it points to
// is the one moved aside.
QString placedPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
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
    QStringList placed;
    for (WholeFileWriter* file : files)
        placed << placedPath(file->path());
    for (int i = 0; i < files.size(); ++i) {
        const QFileInfo target(placed.at(i));
        // A folder in the way is no earlier file; putting the new one in place fails.
        if (!target.isFile() && !target.isSymLink())
            continue;
        const QString aside = moveAside(placed.at(i));
        if (aside.isEmpty())
            return fail(files.at(i)->path(), QStringLiteral("the earlier file cannot be moved aside"));
        moved.append({placed.at(i), aside});
    }
    for (int i = 0; i < files.size(); ++i) {
        if (files.at(i)->commit())
            continue;
        const QString reason = files.at(i)->errorString();
        for (int j = 0; j < i; ++j)
            QFile::remove(placed.at(j));
        return fail(files.at(i)->path(), reason);
    }
    for (const MovedAside& entry : qAsConst(moved))
        QFile::remove(entry.aside);
    return true;
}
