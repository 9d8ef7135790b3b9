// Stands in for the program a restart starts: records whether the
// single-instance name was free and the arguments it was given.
#include "SingleInstanceGuard.h"
#include "WholeFile.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString out = qEnvironmentVariable("ZEVO_STANDIN_OUT");
    SingleInstanceGuard guard(qEnvironmentVariable("ZEVO_STANDIN_KEY"));
    QStringList lines{guard.isPrimary() ? QStringLiteral("name free") : QStringLiteral("name taken")};
    lines << QCoreApplication::arguments().mid(1);
    return saveFileWhole(out, lines.join(QLatin1Char('\n')).toUtf8(), nullptr) ? 0 : 1;
}
