// The program itself on a real X server, driven with xdotool as a new user drives it: the faults
// of real input (a window lying over the menus, a modal window that takes no keys) show there and
// not on the offscreen platform of the other tests.
#include "core/base/settings.h"
#include "core/shop/data_module.h"
#include "core/ui/forms.h"
#include "core/windows/main_window.h"
#include "db_fixture.h"
#include "tools/demo_catalogue.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace {

struct Geometry {
    QPoint origin;
    QSize size;
};

// One X server of its own for the test, on the first free display.
class RealDisplay {
public:
    bool Start() {
        server_.setProgram(QStandardPaths::findExecutable("Xvfb"));
        // -displayfd writes the display it took to the given file descriptor: standard output.
        // -noreset: by default the server resets when its last client leaves, and refuses
        // connections while it does, so the program could meet a display that xdotool had just
        // left and fail to start.
        server_.setArguments({"-displayfd", "1", "-screen", "0", "1280x800x24", "-dpi", "96",
                              "-nolisten", "tcp", "-noreset"});
        server_.start();
        if (!server_.waitForStarted(10000))
            return false;
        QByteArray number;
        while (!number.contains('\n') && server_.waitForReadyRead(10000))
            number += server_.readAllStandardOutput();
        display_ = ":" + QString::fromLatin1(number.trimmed());
        // The display is named once the server listens; a client that gets an answer proves it.
        return display_.size() > 1 &&
               QTest::qWaitFor([&] { return !Xdotool({"getdisplaygeometry"}).isEmpty(); }, 10000);
    }
    // Why the display may have gone away under the program: a server that ended was ended by
    // something outside the test (a stray "pkill Xvfb").
    std::string State() const {
        if (server_.state() == QProcess::Running)
            return "Xvfb on " + display_.toStdString() + " still runs";
        return "Xvfb on " + display_.toStdString() + " ended with status " +
               std::to_string(server_.exitCode()) +
               (server_.exitStatus() == QProcess::CrashExit ? " (killed)" : "");
    }
    ~RealDisplay() {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    QString Name() const { return display_; }

    // xdotool on this display; its output, trimmed.
    QString Xdotool(const QStringList& arguments) const {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        tool.setProcessEnvironment(env);
        tool.start("xdotool", arguments);
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    // The visible windows of a process (menus included), by X window id.
    QStringList WindowsOf(qint64 pid) const {
        return Xdotool({"search", "--onlyvisible", "--pid", QString::number(pid)})
            .split('\n', Qt::SkipEmptyParts);
    }
    Geometry GeometryOf(const QString& window) const {
        std::map<QString, int> values;
        for (const QString& line : Xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
            const QStringList pair = line.split('=');
            if (pair.size() == 2)
                values[pair[0]] = pair[1].toInt();
        }
        return {{values["X"], values["Y"]}, {values["WIDTH"], values["HEIGHT"]}};
    }
    QString NameOf(const QString& window) const { return Xdotool({"getwindowname", window}); }
    void ClickAt(QPoint point) const {
        Xdotool({"mousemove", QString::number(point.x()), QString::number(point.y())});
        QTest::qWait(100);
        Xdotool({"click", "1"});
    }
    void Key(const QString& key) const { Xdotool({"key", key}); }

private:
    QProcess server_;
    QString display_;
};

// Waits until `done` holds, up to `ms`.
bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
    return QTest::qWaitFor(done, ms);
}

// The windows in `after` that were not in `before`.
QStringList NewWindows(const QStringList& before, const QStringList& after) {
    QStringList added;
    for (const QString& window : after)
        if (!before.contains(window))
            added << window;
    return added;
}

// A shop folder as ./run.sh --demo makes it: the program file with config.ini beside it and a
// small demonstration database; the one-time steps done and the start-up warnings off, so that
// the main window is the first thing on the screen.
QString MakeShop(const QString& folder) {
    const QString database = CopyTemplateDatabase(folder);
    {
        Database db;
        db.connect(database);
        GenerateDemoCatalogue(db, 30, 2025);
    }
    const QString program = QDir(folder).filePath("korvex");
    if (!QFile::copy(KORVEX_PROGRAM, program))
        return {};
    QFile::setPermissions(program, QFile::permissions(KORVEX_PROGRAM));
    if (!QFile::copy(KORVEX_SOURCE_DIR "/app/config.ini", QDir(folder).filePath("config.ini")))
        return {};
    QFile::setPermissions(QDir(folder).filePath("config.ini"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    SetSettingsFolder(folder);
    for (const char* key : {"ChangeBD", "sprv", "korzina", "TRASHOD", "LGROUPS2"})
        WriteConfig(key, "1");
    for (const char* key : {"WarningDolgi", "WarningOstatok", "WarningLimits", "AutoArchive"})
        WriteConfig(key, "0");
    SetSettingsFolder(QString());
    return program;
}

TEST(RealDisplayTest, MenusOpenOnAClickAWindowClosesWithEscAndExitEndsTheProgram) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed; scripts/ensure_packages.sh installs it";
    RealDisplay display;
    ASSERT_TRUE(display.Start()) << "Xvfb did not start";

    // Where the titles and items lie: the main window's own menus, laid out here as the program
    // lays them out (same style, fonts and resolution), read relative to their bar and menu. The
    // window needs a data module, not a connected one.
    TDataModule11 unconnected;
    Forms::SetDataModule(&unconnected);
    struct Unregister {
        ~Unregister() { Forms::SetDataModule(nullptr); }
    } unregister;
    TForm1 layout;
    QMenuBar* bar = layout.menuBar();
    bar->resize(1280, bar->sizeHint().height());

    QTemporaryDir dir;
    const QString program = MakeShop(dir.path());
    ASSERT_FALSE(program.isEmpty());
    // The program ends however the test does.
    struct Program : QProcess {
        ~Program() override {
            if (state() != NotRunning) {
                kill();
                waitForFinished(5000);
            }
        }
    } korvex;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.Name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    korvex.setProcessEnvironment(env);
    korvex.setWorkingDirectory(dir.path());
    korvex.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    korvex.start(program, {});
    ASSERT_TRUE(korvex.waitForStarted(10000));
    const qint64 pid = korvex.processId();

    QString main;
    ASSERT_TRUE(WaitFor([&] {
        for (const QString& window : display.WindowsOf(pid))
            if (display.NameOf(window).startsWith(TForm1::Caption))
                main = window;
        return !main.isEmpty();
    })) << "the main window did not come up; "
        << display.State();
    QTest::qWait(500); // the start-up's last steps
    const QPoint origin = display.GeometryOf(main).origin;
    const QStringList shown = display.WindowsOf(pid);

    // Each menu opens a popup window on a click on its title; Esc closes it.
    for (QAction* title : bar->actions()) {
        if (!title->menu() || !title->isVisible())
            continue;
        SCOPED_TRACE(title->text().toStdString());
        display.ClickAt(origin + bar->actionGeometry(title).center());
        EXPECT_TRUE(
            WaitFor([&] { return NewWindows(shown, display.WindowsOf(pid)).size() == 1; }, 3000))
            << "the click on the title opened no menu";
        display.Key("Escape");
        ASSERT_TRUE(WaitFor([&] { return display.WindowsOf(pid) == shown; }, 3000));
    }

    // "Помощь" -> "О программе..." opens its window; Esc closes it.
    QMenu* help = layout.MenuHelp;
    display.ClickAt(origin + bar->actionGeometry(help->menuAction()).center());
    QStringList popup;
    ASSERT_TRUE(WaitFor(
        [&] { return (popup = NewWindows(shown, display.WindowsOf(pid))).size() == 1; }, 3000));
    help->adjustSize();
    display.ClickAt(display.GeometryOf(popup.front()).origin +
                    help->actionGeometry(layout.ActionAbout).center());
    QString about;
    ASSERT_TRUE(WaitFor([&] {
        for (const QString& window : NewWindows(shown, display.WindowsOf(pid)))
            if (display.NameOf(window) == "О программе")
                about = window;
        return !about.isEmpty();
    })) << "the about window did not open";
    display.Key("Escape");
    EXPECT_TRUE(WaitFor([&] { return display.WindowsOf(pid) == shown; }, 3000))
        << "Esc did not close the about window";

    // "Выход" asks first ("Нет" is preselected): Tab to "Да", Space, and the program ends.
    display.ClickAt(origin + bar->actionGeometry(layout.ActionExit).center());
    ASSERT_TRUE(WaitFor([&] { return NewWindows(shown, display.WindowsOf(pid)).size() == 1; }))
        << "no question on exit";
    display.Key("Tab");
    display.Key("space");
    EXPECT_TRUE(korvex.waitForFinished(20000)) << "the program did not end";
    EXPECT_EQ(korvex.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(korvex.exitCode(), 0);
}

} // namespace
