/*
 * Sets Spanish (Mexico) as the default locale, then loads Qt's qtbase_es translations from Qt's
 * own translations folder and installs them.
 */
#include "common/Idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace comun {

bool cargaTraducciones()
{
    QLocale mexico(QLocale::Spanish, QLocale::Mexico);
    mexico.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(mexico);
    // The translator is parented to the application object, which then owns it; when loading fails
    // it is deleted here instead.
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (!qt->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
}

} // namespace comun
