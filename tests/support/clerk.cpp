#include "clerk.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Menus and tool tips float over everything and take no place in the stack of windows a window
// manager keeps; they are found through Qt's own popup list.
bool Stacked(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip;
}

class WindowStack : public QObject {
public:
    static WindowStack& Instance() {
        static WindowStack stack;
        return stack;
    }

    // The visible windows, top first.
    std::vector<QWidget*> TopDown() const {
        std::vector<QWidget*> windows;
        for (auto it = order_.rbegin(); it != order_.rend(); ++it)
            if (*it && (*it)->isVisible())
                windows.push_back(*it);
        return windows;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::Hide)
            return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() || !Stacked(window))
            return false;
        std::erase_if(order_, [window](const QPointer<QWidget>& w) { return !w || w == window; });
        if (type == QEvent::Hide) {
            if (!event->spontaneous())
                ActivateTopLater();
        } else {
            order_.emplace_back(window);
        }
        return false;
    }

private:
    // The window below takes over when the active one goes, as under a window manager.
    void ActivateTopLater() {
        QTimer::singleShot(0, this, [this] {
            if (QApplication::activeWindow() && QApplication::activeWindow()->isVisible())
                return;
            const std::vector<QWidget*> windows = TopDown();
            if (!windows.empty())
                windows.front()->activateWindow();
        });
    }

    std::vector<QPointer<QWidget>> order_; // bottom to top
};

QString Plain(QString text) {
    text.remove(QLatin1Char('&'));
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

QAction* ActionNamed(const QList<QAction*>& actions, const QString& name, const QString& where) {
    for (QAction* action : actions)
        if (!action->isSeparator() && action->isVisible() && Plain(action->text()) == name) {
            EXPECT_TRUE(action->isEnabled())
                << "\"" << name.toStdString() << "\" in " << where.toStdString() << " is greyed";
            return action;
        }
    ADD_FAILURE() << "no \"" << name.toStdString() << "\" in " << where.toStdString();
    return nullptr;
}

std::string Describe(const QWidget* widget) {
    if (!widget)
        return "nothing";
    std::string text = widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        text += " " + widget->objectName().toStdString();
    if (!widget->window()->windowTitle().isEmpty())
        text += " in \"" + widget->window()->windowTitle().toStdString() + "\"";
    return text;
}

enum class Clicks { One, Two };

// The window under `global` and the point in it; null (after a failure) where there is none.
QWindow* WindowAt(QPoint global, QPoint* local) {
    QWidget* target = Clerk::WidgetAt(global);
    if (!target) {
        ADD_FAILURE() << "no window at (" << global.x() << ", " << global.y() << ")";
        return nullptr;
    }
    QWindow* handle = target->window()->windowHandle();
    if (!handle) {
        ADD_FAILURE() << Describe(target) << " has no window on the screen";
        return nullptr;
    }
    *local = handle->mapFromGlobal(global);
    return handle;
}

// The mouse moved over the point, as it is before any click.
void HoverAt(QPoint global) {
    QPoint local;
    if (QWindow* handle = WindowAt(global, &local))
        QTest::mouseMove(handle, local);
}

// The press and release at the point, the mouse already there.
void PressAt(QPoint global, Qt::MouseButton button, Clicks clicks) {
    QPoint local;
    QWindow* handle = WindowAt(global, &local);
    if (!handle)
        return;
    if (clicks == Clicks::Two)
        QTest::mouseDClick(handle, button, Qt::NoModifier, local);
    else
        QTest::mouseClick(handle, button, Qt::NoModifier, local);
    Clerk::Settle();
}

void MouseAt(QPoint global, Qt::MouseButton button, Clicks clicks) {
    HoverAt(global);
    PressAt(global, button, clicks);
}

// Closes what menus are open after a failure, so the loop of a button's menu ends.
void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// The click on `widget` lands on it or on one of its parts (a combo box's line edit, a grid's
// viewport).
void ExpectLandsOn(const QWidget* widget, QPoint global) {
    const QWidget* hit = Clerk::WidgetAt(global);
    EXPECT_TRUE(hit == widget || (hit && widget->isAncestorOf(hit)))
        << "a click on " << Describe(widget) << " lands on " << Describe(hit);
}

QPoint CellCentre(QAbstractItemView* view, int row, int column) {
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    Clerk::Settle();
    return view->viewport()->mapToGlobal(view->visualRect(index).center());
}

QString TextOfKey(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    default:
        break;
    }
    if (key >= 0x20 && key < 0x7f) {
        const QChar c(key);
        return QString(modifiers & Qt::ShiftModifier ? c : c.toLower());
    }
    return {};
}

// The window the keys go to: an open menu or list takes them first, as Qt routes them there.
QWindow* KeyWindow() {
    QWidget* owner = QApplication::activePopupWidget();
    if (!owner && QApplication::focusWidget())
        owner = QApplication::focusWidget()->window();
    if (!owner) {
        ADD_FAILURE() << "no widget has the keyboard focus";
        return nullptr;
    }
    return owner->windowHandle();
}

void SendKey(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    if (QWindow* window = KeyWindow())
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key(key), text, modifiers);
    Clerk::Settle();
}

// Clicks the items of `path` in `menu`, open already, and in the submenus they open.
void ClickItems(QMenu* menu, const QStringList& path) {
    for (const QString& name : path) {
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
            ADD_FAILURE() << "the menu for \"" << name.toStdString() << "\" did not open";
            CloseMenus();
            return;
        }
        QAction* item = ActionNamed(menu->actions(), name, "menu \"" + Plain(menu->title()) + "\"");
        if (!item) {
            CloseMenus();
            return;
        }
        // The item goes with its menu when that closes (a context menu is deleted then).
        QMenu* submenu = item->menu();
        Clerk::Click(menu->mapToGlobal(menu->actionGeometry(item).center()));
        if (!submenu)
            return;
        menu = submenu;
    }
}

} // namespace

namespace Clerk {

QWidget* WidgetAt(QPoint global) {
    std::vector<QWidget*> windows;
    if (QWidget* popup = QApplication::activePopupWidget())
        windows.push_back(popup);
    for (QWidget* window : WindowStack::Instance().TopDown())
        windows.push_back(window);
    for (QWidget* window : windows) {
        if (!window->geometry().contains(global))
            continue;
        QWidget* child = window->childAt(window->mapFromGlobal(global));
        return child ? child : window;
    }
    return nullptr;
}

QPoint CentreOf(const QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

void Click(QPoint global, Qt::MouseButton button) {
    MouseAt(global, button, Clicks::One);
}

void Click(QWidget* widget, Qt::MouseButton button) {
    const QPoint centre = CentreOf(widget);
    ExpectLandsOn(widget, centre);
    MouseAt(centre, button, Clicks::One);
}

void DoubleClick(QPoint global) {
    MouseAt(global, Qt::LeftButton, Clicks::Two);
}

void DoubleClick(QWidget* widget) {
    const QPoint centre = CentreOf(widget);
    ExpectLandsOn(widget, centre);
    MouseAt(centre, Qt::LeftButton, Clicks::Two);
}

void ClickCell(QAbstractItemView* view, int row, int column) {
    const QModelIndex index = view->model()->index(row, column);
    // A click on the cell already chosen opens its editor a double-click time later, and keys
    // typed before then are lost: the clerk, whose next key comes later, waits as long.
    const bool opensLater = view->editTriggers().testFlag(QAbstractItemView::SelectedClicked) &&
                            view->currentIndex() == index &&
                            view->selectionModel()->isSelected(index);
    const QPoint centre = CellCentre(view, row, column);
    ExpectLandsOn(view, centre);
    MouseAt(centre, Qt::LeftButton, Clicks::One);
    if (opensLater)
        QTest::qWait(QApplication::doubleClickInterval() + 50);
}

void DoubleClickCell(QAbstractItemView* view, int row, int column) {
    const QPoint centre = CellCentre(view, row, column);
    ExpectLandsOn(view, centre);
    MouseAt(centre, Qt::LeftButton, Clicks::Two);
}

void Type(const QString& text) {
    for (const QChar c : text)
        SendKey(c.toUpper().unicode(), QString(c), Qt::NoModifier);
}

void Retype(QWidget* field, const QString& text) {
    Click(field);
    Key(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        Key(Qt::Key_Backspace);
    else
        Type(text);
}

void Key(int key, Qt::KeyboardModifiers modifiers) {
    SendKey(key, TextOfKey(key, modifiers), modifiers);
}

QWidget* Focus() {
    return QApplication::focusWidget();
}

void ChooseMenu(QMenuBar* bar, const QStringList& path) {
    if (path.isEmpty())
        return;
    QAction* title = ActionNamed(bar->actions(), path.front(), "the menu bar");
    if (!title)
        return;
    Click(bar->mapToGlobal(bar->actionGeometry(title).center()));
    // A title without a menu ("Выход") is a command of its own.
    if (title->menu())
        ClickItems(title->menu(), path.mid(1));
    else
        EXPECT_EQ(path.size(), 1) << "\"" << path.front().toStdString() << "\" has no menu";
}

void ChooseMenu(QWidget* opener, QMenu* menu, const QStringList& path) {
    // A button shows its menu in a loop of its own, inside the press: the items are clicked from
    // there, once the mouse has come over the button.
    const QPoint centre = CentreOf(opener);
    ExpectLandsOn(opener, centre);
    HoverAt(centre);
    QTimer::singleShot(0, menu, [menu, path] { ClickItems(menu, path); });
    PressAt(centre, Qt::LeftButton, Clicks::One);
}

namespace {

// A right click at `at` on `widget` and the items of `path` in the menu that opens.
void ContextMenuAt(QWidget* widget, QPoint at, const QStringList& path) {
    // The menu is made when it opens, and runs in a loop of its own inside the press.
    ExpectLandsOn(widget, at);
    HoverAt(at);
    QTimer::singleShot(0, widget, [path] {
        QMenu* menu = nullptr;
        if (!QTest::qWaitFor(
                [&menu] {
                    return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()));
                },
                2000)) {
            ADD_FAILURE() << "the right click opened no menu";
            return;
        }
        ClickItems(menu, path);
    });
    PressAt(at, Qt::RightButton, Clicks::One);
}

} // namespace

void ContextMenu(QWidget* widget, const QStringList& path) {
    ContextMenuAt(widget, CentreOf(widget), path);
}

void ContextMenuCell(QAbstractItemView* view, int row, int column, const QStringList& path) {
    ContextMenuAt(view, CellCentre(view, row, column), path);
}

void ChooseFromList(QComboBox* box, const QString& item) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    Click(box->mapToGlobal(arrow.center()));
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 2000)) {
        ADD_FAILURE() << "the list of " << Describe(box) << " did not open";
        return;
    }
    const int row = box->findText(item);
    if (row < 0) {
        ADD_FAILURE() << "no \"" << item.toStdString() << "\" in the list of " << Describe(box);
        box->hidePopup();
        return;
    }
    // A list opened by a press takes no release for a double-click time (so that a press, a drag
    // and a release choose an item); the clerk, who reads the list first, clicks later.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ClickCell(list, row, box->modelColumn());
    // The list closes a moment after the click; a click meanwhile would only close it.
    if (!QTest::qWaitFor([list] { return !list->isVisible(); }, 2000))
        ADD_FAILURE() << "the list of " << Describe(box) << " stayed open";
}

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace Clerk

void InstallWindowStack() {
    qApp->installEventFilter(&WindowStack::Instance());
}
