// Every window of the program as the clerk meets it: what a click on each control hits, and
// whether the window fits the smallest screen the program is made for.
#include "clerk.h"
#include "program_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <functional>
#include <map>

namespace {

const QSize SmallestScreen(1280, 800);

QString Name(const QWidget* widget) {
    if (!widget)
        return "nothing";
    QString name = widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        name += " " + widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        name += " \"" + button->text() + "\"";
    return name;
}

// The point lies inside the widget and every parent up to its window (a scroll area clips it).
bool ShownAt(const QWidget* widget, QPoint global) {
    for (; widget; widget = widget->parentWidget()) {
        if (!widget->rect().contains(widget->mapFromGlobal(global)))
            return false;
        if (widget->isWindow())
            return true;
    }
    return true;
}

// The controls of `window` a click at their centre does not reach: menu titles, tool buttons,
// push buttons, check boxes.
QStringList ControlsNotHit(QWidget* window) {
    QStringList missed;
    const auto check = [&missed](const QWidget* control, QPoint centre, const QString& what) {
        const QWidget* hit = Clerk::WidgetAt(centre);
        if (hit != control && !(hit && control->isAncestorOf(hit)))
            missed << what + " lies under " + Name(hit);
    };
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->isVisible())
            for (QAction* title : bar->actions())
                if (title->isVisible() && !title->isSeparator())
                    check(bar, bar->mapToGlobal(bar->actionGeometry(title).center()),
                          "menu \"" + title->text() + "\"");
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QPoint centre = Clerk::CentreOf(button);
        if (button->isVisible() && ShownAt(button, centre))
            check(button, centre, Name(button));
    }
    return missed;
}

// What keeps `window` from fitting the screen or showing its grids' column titles whole, on the
// page now shown.
QStringList LayoutFaults(QWidget* window) {
    QStringList faults;
    const QSize frame = window->frameGeometry().size();
    if (frame.width() > SmallestScreen.width() || frame.height() > SmallestScreen.height())
        faults << QString("opens %1 x %2").arg(frame.width()).arg(frame.height());
    const QSize least = window->minimumSizeHint();
    if (least.width() > SmallestScreen.width() || least.height() > SmallestScreen.height())
        faults << QString("needs at least %1 x %2").arg(least.width()).arg(least.height());
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible())
            continue;
        if (view->horizontalScrollBar()->value() != 0)
            faults << Name(view) + " opens scrolled to the right";
        QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<QTableView*>(view))
            header = table->horizontalHeader();
        else if (auto* tree = qobject_cast<QTreeView*>(view))
            header = tree->header();
        if (!header || !header->isVisible())
            continue;
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i) && header->sectionSize(i) < header->sectionSizeHint(i))
                faults << Name(view) + ": column \"" +
                              header->model()->headerData(i, Qt::Horizontal).toString() +
                              "\" is cut";
    }
    return faults;
}

// Runs `check` on the window as shown, then on each other page of its tab pages, each opened by
// a click on its tab.
QStringList OnEveryPage(QWidget* window, const std::function<QStringList(QWidget*)>& check) {
    QStringList faults = check(window);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        const int first = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == first || !tabs->isTabEnabled(i))
                continue;
            Clerk::Click(tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(i).center()));
            for (const QString& fault : check(window))
                faults << "page \"" + tabs->tabText(i) + "\": " + fault;
        }
        tabs->setCurrentIndex(first);
    }
    return faults;
}

// Shows every registered window in turn as the program does, modal over the main window, and
// collects what `check` finds on it, by window.
std::map<QString, QStringList> EveryWindow(ProgramWindows& windows,
                                           const std::function<QStringList(QWidget*)>& check) {
    std::map<QString, QStringList> found;
    const auto collect = [&](QWidget* window) {
        const QStringList faults = OnEveryPage(window, check);
        if (!faults.isEmpty())
            found[Name(window) + " \"" + window->windowTitle() + "\""] += faults;
    };
    collect(&windows.Main());
    for (int number : windows.Numbers()) {
        QWidget* window = Forms::Get(number);
        if (window == &windows.Main())
            continue;
        MessageRecorder lenient(MessageRecorder::Mode::Lenient);
        ModalDriver driver([&](QWidget* shown) { collect(shown); });
        ShowModal(window);
    }
    return found;
}

std::string Report(const std::map<QString, QStringList>& found) {
    std::string text;
    for (const auto& [window, faults] : found)
        text += "\n" + window.toStdString() + ":\n    " + faults.join("\n    ").toStdString();
    return text;
}

// An invisible widget lying over a menu title or a button takes the clerk's click there, as the
// printout of incoming invoices did over the first menus of the main window.
TEST_F(ProgramTest, EveryMenuTitleAndButtonOfEveryWindowTakesTheClickAtItsCentre) {
    const std::map<QString, QStringList> found = EveryWindow(*windows, ControlsNotHit);
    EXPECT_TRUE(found.empty()) << Report(found);
}

TEST_F(ProgramTest, EveryWindowFitsTheSmallestScreenAndShowsItsColumnTitlesWhole) {
    const std::map<QString, QStringList> found = EveryWindow(*windows, LayoutFaults);
    EXPECT_TRUE(found.empty()) << Report(found);
}

} // namespace
