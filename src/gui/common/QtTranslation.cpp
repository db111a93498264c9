/*
 * Installs Qt's own Simplified Chinese catalogue, qtbase for zh_CN, from Qt's translations folder,
 * with the application as the translator's parent.
 */
#include "gui/common/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kq::ui {

bool installQtTranslation(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(
            QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
        // Deleted at once after a failed load, so no unused translator stays parented to the
        // application.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace kq::ui
