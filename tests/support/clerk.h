#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

class QAbstractItemView;
class QComboBox;
class QMenu;
class QMenuBar;
class QWidget;

// The clerk's hands: mouse clicks and keys enter the program the way the window system hands them
// over, so a test hits what a clerk would hit, and misses what a clerk would miss.
//
// - A click at a point goes to the window on top there and, inside it, to the widget under the
//   point (WidgetAt): an invisible widget lying over a button takes the click, a window blocked by
//   a modal one takes nothing, an open menu closes first. Click(widget) clicks at the widget's
//   centre and fails the test when something else lies there.
// - Type and Key go to the window holding QApplication::focusWidget(), and there to that widget,
//   through every filter on the way; a test fails when no widget has the focus.
// - Menus open by a click on their title (ChooseMenu) or on the button that carries them, and run
//   by a click on each item of the path.
// - A modal window runs inside the click or key that opened it: it reaches the ModalDriver of the
//   test (support/modal_driver.h), which shows it modal and hands it to the test's `drive`,
//   which works it with these same functions while it runs:
//
//     ModalDriver driver([&](QWidget*) {
//         Clerk::Key(Qt::Key_A, Qt::ControlModifier);
//         Clerk::Type("2");
//         Clerk::Click(sale->SpeedButton1);
//     });
//     Clerk::ChooseMenu(main->menuBar(), {"Товар", "Продать"});
//
// Windows are stacked as the window system stacks them: the one shown or activated last is on top,
// and when the active window goes, the one below it becomes active. The offscreen platform keeps
// no such order, so InstallWindowStack() (called by the test main) keeps it.
namespace Clerk {

// The widget a click at `global` lands on: the visible child under the point of the topmost
// window there (the window itself where no child is), null where no window is.
QWidget* WidgetAt(QPoint global);
// The centre of `widget` on the screen.
QPoint CentreOf(const QWidget* widget);

void Click(QPoint global, Qt::MouseButton button = Qt::LeftButton);
void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);
void DoubleClick(QPoint global);
void DoubleClick(QWidget* widget);
// A cell of a grid, scrolled into view first as the clerk would scroll to it.
void ClickCell(QAbstractItemView* view, int row, int column);
void DoubleClickCell(QAbstractItemView* view, int row, int column);

// Each character pressed and released.
void Type(const QString& text);
// A click into `field`, Ctrl+A and `text` typed over what it held (Backspace for no text).
void Retype(QWidget* field, const QString& text);
// One key: Key(Qt::Key_Return), Key(Qt::Key_A, Qt::ControlModifier).
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The widget the keys go to.
QWidget* Focus();

// Opens the menu `path[0]` of the bar by a click on its title and clicks `path[1]`, ... in the
// menus that open ("Товар", "Приход", "Вручную"); a title without a menu ("Выход") is clicked
// alone. A title or item that is missing, disabled, or that opens nothing fails the test.
void ChooseMenu(QMenuBar* bar, const QStringList& path);
// The same through the menu a click on `opener` shows (a tool button's "Документ" menu).
void ChooseMenu(QWidget* opener, QMenu* menu, const QStringList& path);
// A right click on `widget` and the items of `path` in the context menu that opens.
void ContextMenu(QWidget* widget, const QStringList& path);
// The same on a cell of a grid, scrolled into view first.
void ContextMenuCell(QAbstractItemView* view, int row, int column, const QStringList& path);
// Opens the box's list by a click on its arrow and clicks the entry `item` there.
void ChooseFromList(QComboBox* box, const QString& item);

// Lets the program handle what is queued (timers due now, deferred showing and activation).
void Settle();

} // namespace Clerk

// For the test program's start: keeps the stacking order of the top-level windows and activates
// the window below when the active one is hidden, as a window manager does.
void InstallWindowStack();
