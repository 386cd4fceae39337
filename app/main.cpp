#include "core/data_module.h"
#include "core/settings.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

// Until the main window arrives, the program opens the database the way a workstation of its
// role would (a server workstation its own file, through a local server when one runs, else
// the embedded engine; a client the path its server published) and shows what it reached.
namespace {

QString ConnectionStringForThisWorkstation() {
    const QString netMode = ReadConfig("NetMode");
    if (netMode == "Client")
        return ReadClient("Path");
    if (netMode == "Server")
        return "localhost:" + QDir::currentPath() + "/Korvex5.fdb";
    return ReadConfig("Path");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Торговля и услуги"));

    TDataModule11 dataModule;
    const QString path = ConnectionStringForThisWorkstation();
    QString text;
    try {
        dataModule.Connect(path);
        text = QStringLiteral("Подключено к базе данных:\n%1").arg(path);
        if (dataModule.IBDatabase1.usedEmbeddedFallback())
            text += QStringLiteral("\n(сервер не отвечает: открыт файл напрямую)");
    } catch (const DbError& e) {
        text = QStringLiteral("Нет подключения к базе данных:\n%1\n\n%2").arg(path, e.message());
    }

    QMainWindow window;
    window.setWindowTitle(QApplication::applicationName());
    auto* label = new QLabel(text, &window);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    window.setCentralWidget(label);
    window.statusBar()->showMessage(QDir::currentPath());
    window.resize(640, 240);
    window.show();
    return app.exec();
}
