#include "platform/desktop/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void LoadQtTranslations()
{
    static QTranslator *translator = nullptr;
    if (translator)
        return;
    auto *candidate = new QTranslator(QCoreApplication::instance());
    if (!candidate->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qt"),
                         QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete candidate;
        return;
    }
    QCoreApplication::installTranslator(candidate);
    translator = candidate;
}
