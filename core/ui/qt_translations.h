#pragma once

#include <QTranslator>
#include <memory>

// Qt's own dialogs (the file dialog of "Сохранить в PDF", the print dialog, the page set-up) and
// the standard texts of its widgets in Russian: Qt's translations from the system's Qt
// translations folder (Debian's qt6-translations-l10n), for the program to install into its
// application. Null when the system has none; Qt then speaks English.
std::unique_ptr<QTranslator> LoadQtTranslations();
