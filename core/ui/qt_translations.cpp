/*
 * Loads Qt's own qtbase translation for Russian (Russia) from Qt's translations folder and hands
 * the translator to the caller, or returns null when the file is not found.
 */
#include "qt_translations.h"

#include <QLibraryInfo>
#include <QLocale>

std::unique_ptr<QTranslator> LoadQtTranslations() {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}
