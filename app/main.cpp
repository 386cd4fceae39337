#include "app/program_windows.h"
#include "core/shop/data_module.h"
#include "core/startup/core_resources.h"
#include "core/startup/shop_folder.h"
#include "core/ui/forms.h"
#include "core/ui/qt_translations.h"
#include "core/windows/main_window.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>

// Every window is created once, in the order of their numbers, and kept until the program ends:
// windows are shown and hidden, never destroyed. Showing the main window runs the start-up
// sequence; its exit command ends the program.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Торговля и услуги"));
    // Ties the windows to the desktop entry, whose icon the desktop then shows for them.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvex.korvex"));
    // The installed icon; run from the repository there is none, and the desktop shows its own.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.korvex.korvex")));
    // Qt's own dialogs (saving a PDF, printing) speak the program's language.
    const std::unique_ptr<QTranslator> qtTranslations = LoadQtTranslations();
    if (qtTranslations)
        QCoreApplication::installTranslator(qtTranslations.get());
    InitCoreResources();
    // Installed, the program works in the user's own shop folder, made on the first start.
    if (!UseInstalledShopFolder())
        return 1;
    // For a check of an installation: once the main window is up and connected, say so on the
    // standard output and end as at the end of a desktop session (nothing asked).
    const bool exitWhenReady = app.arguments().contains(QStringLiteral("--exit-when-ready"));

    // The data module is made first so that it outlives every window showing its queries.
    TDataModule11 dataModule11;
    Forms::SetDataModule(&dataModule11);

    ProgramWindows windows(dataModule11);
    TForm1& form1 = windows.Main();

    form1.show();
    if (exitWhenReady) {
        // The start-up runs in the show event; a start that ended has hidden the window again.
        QTimer::singleShot(0, &form1, [&form1] {
            if (!form1.isVisible())
                return;
            std::fputs("korvex: main window ready\n", stdout);
            std::fflush(stdout);
            form1.SessionEnd();
        });
    }
    return app.exec();
}
