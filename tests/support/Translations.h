#pragma once

#include "ZevoResources.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

// Installs the program's and Qt's catalogue of one language ("zh", "ru" or
// "en") while it lives, for translated texts and screenshots in tests.
class LanguageScope
{
public:
    explicit LanguageScope(const QString& language)
    {
        initZevoResources();
        if (m_app.load(QStringLiteral(":/translations/app_%1.qm").arg(language)))
            QCoreApplication::installTranslator(&m_app);
        if (m_qt.load(QStringLiteral(":/translations/qt_%1.qm").arg(language)))
            QCoreApplication::installTranslator(&m_qt);
    }
    ~LanguageScope()
    {
        QCoreApplication::removeTranslator(&m_qt);
        QCoreApplication::removeTranslator(&m_app);
    }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    QTranslator m_app;
    QTranslator m_qt;
};
