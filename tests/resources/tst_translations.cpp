/*
 * Checks the translation catalogues by reading the XML of .ts files into flat Message records.
 * catalogueIsComplete runs lupdate on a temporary copy, so the catalogue in the tree is never
 * changed, and then re-reads the copy for unfinished or empty entries. The other slots check that
 * "Restarting..." is translated the same way in every context, that each compiled .qm in the
 * resources loads as empty or non-empty as expected, and that lookups by class context return the
 * expected texts.
 */
#include "ZevoResources.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

// The catalogues are complete: lupdate run over the sources into copies of
// the .ts files finds no new message, and every message is translated.

namespace {

// finished turns false when the translation element carries any type attribute.
struct Message
{
    QString context;
    QString source;
    QString translation;
    bool finished = true;
};

// Scans start elements in document order: a name element sets the context for the messages after
// it, and a message is appended only when its translation element is reached, so the source must
// come first and a message with no translation is dropped. error is written only on failure, so
// callers pass an empty string, and a partial list may come back alongside an error.
QList<Message> readCatalogue(const QString& path, QString* error)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            message = Message();
            message.context = context;
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // IncludeChildElements reads a translation with child elements, such as plural forms,
            // as their joined text instead of stopping with an error.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            message.finished = type.isEmpty();
            messages << message;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void catalogueIsComplete_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("zh") << QStringLiteral(TS_DIR "/app_zh.ts");
        QTest::newRow("ru") << QStringLiteral(TS_DIR "/app_ru.ts");
    }

    void catalogueIsComplete()
    {
        QFETCH(QString, catalogue);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QFileInfo(catalogue).fileName());
        QVERIFY(QFile::copy(catalogue, copy));

        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // "-no-obsolete" drops messages gone from the sources and "-locations none" leaves out
        // source references; messages new in the sources are added without a finished translation,
        // so they show up below as missing.
        lupdate.start(QStringLiteral(LUPDATE),
                      {"-locations", "none", "-no-obsolete", QStringLiteral(SOURCE_DIR), "-ts", copy});
        // Allows up to two minutes; the merged output is the failure message when the exit code is
        // non-zero.
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());

        QString error;
        const QList<Message> messages = readCatalogue(copy, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!messages.isEmpty());
        QStringList missing;
        for (const Message& m : messages) {
            if (!m.finished || m.translation.isEmpty())
                missing << m.context + ": " + m.source;
        }
        QVERIFY2(missing.isEmpty(), qPrintable("Not translated:\n" + missing.join('\n')));
    }

    // Uses the same two catalogue rows.
    void oneTranslationOfRestarting_data() { catalogueIsComplete_data(); }

    void oneTranslationOfRestarting()
    {
        // The main window knows a page's restart by comparing translations.
        QFETCH(QString, catalogue);
        QString error;
        QSet<QString> translations;
        for (const Message& m : readCatalogue(catalogue, &error)) {
            if (m.source == QLatin1String("Restarting..."))
                translations << m.translation;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Gathers every distinct translation of "Restarting..." across all contexts, and a set of
        // at most one means they all match; a catalogue without the message passes.
        QVERIFY2(translations.size() <= 1, qPrintable(QStringList(translations.values()).join(" / ")));
    }

    void compiledCataloguesLoad_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<bool>("empty");
        QTest::newRow("app_zh") << ":/translations/app_zh.qm" << false;
        QTest::newRow("app_ru") << ":/translations/app_ru.qm" << false;
        // The English catalogue loads but holds no messages.
        QTest::newRow("app_en") << ":/translations/app_en.qm" << true;
        QTest::newRow("qt_zh") << ":/translations/qt_zh.qm" << false;
        QTest::newRow("qt_ru") << ":/translations/qt_ru.qm" << false;
    }

    void compiledCataloguesLoad()
    {
        QFETCH(QString, resource);
        QFETCH(bool, empty);
        // There is no initTestCase here, so each slot that reads resources sets them up itself.
        initZevoResources();
        QVERIFY(QFile::exists(resource));
        QTranslator translator;
        QVERIFY(translator.load(resource));
        QCOMPARE(translator.isEmpty(), empty);
    }

    void translatesInTheClassContext()
    {
        initZevoResources();
        QTranslator zh;
        QVERIFY(zh.load(QStringLiteral(":/translations/app_zh.qm")));
        QCOMPARE(zh.translate("AutoCloseDialog", "Cancel"), QString::fromUtf8("取消"));
        QTranslator ru;
        QVERIFY(ru.load(QStringLiteral(":/translations/app_ru.qm")));
        QCOMPARE(ru.translate("AutoCloseDialog", "Cancel"), QString::fromUtf8("Отмена"));
        QTranslator qt;
        QVERIFY(qt.load(QStringLiteral(":/translations/qt_ru.qm")));
        // Only checks that Qt's own Russian catalogue has some text for Cancel in the
        // QPlatformTheme context.
        QVERIFY(!qt.translate("QPlatformTheme", "Cancel").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
