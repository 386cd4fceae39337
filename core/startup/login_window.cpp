/*
 * Builds the password and access dialog and connects it to the database. Each show made by the
 * program calls FormShow, which turns the password field off or on from Security. Button1Click
 * checks the typed text against both passwords and sets the session's access level. It then
 * connects dm_ to Path: success sets the connected flag and accepts, an unreadable file rejects,
 * and any other failure keeps the window open for another try.
 */
#include "login_window.h"

#include "core/base/settings.h"
#include "core/shop/data_module.h"
#include "core/shop/database_archive.h"
#include "core/shop/session.h"
#include "core/startup/core_resources.h"
#include "core/startup/database_check.h"
#include "core/startup/startup_steps.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/messages.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

TForm29::TForm29(TDataModule11& dm, QWidget* parent)
    : QDialog(parent), Image1(new QLabel(this)), Label1(new QLabel(this)),
      Edit1(new QLineEdit(this)), Label2(new QLabel(this)), Edit2(new QLineEdit(this)),
      Button1(new QPushButton(this)), dm_(dm) {
    // Called before the picture below is loaded from the :/core resource path.
    InitCoreResources();
    setObjectName("Form29");
    setWindowTitle(QStringLiteral("Торговля и услуги"));

    Image1->setObjectName("Image1");
    Image1->setPixmap(QPixmap(QStringLiteral(":/core/resources/login.png")));
    Label1->setObjectName("Label1");
    Label1->setText(QStringLiteral("Пароль:"));
    Edit1->setObjectName("Edit1");
    Edit1->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(Edit1);
    Label2->setObjectName("Label2");
    Label2->setText(QStringLiteral("Доступ:"));
    Edit2->setObjectName("Edit2");
    Edit2->setReadOnly(true);
    Edit2->setFocusPolicy(Qt::NoFocus);
    Button1->setObjectName("Button1");
    Button1->setText(QStringLiteral("Вход"));
    Button1->setToolTip(QStringLiteral("Вход в программу"));
    // The dialog's default button: Enter in the password (or anywhere while the password is
    // switched off) presses it.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm29::Button1Click);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(Button1, 2, 1, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Image1, 0, Qt::AlignTop);
    layout->addLayout(fields);
    // The height comes from the layout; the width is at least 340, so a narrow layout still gives
    // a 340-wide window.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

void TForm29::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as the window system restoring a minimised window, are skipped, so
    // the Security setting is applied only when the program shows the window.
    if (!event->spontaneous())
        FormShow();
}

void TForm29::FormShow() {
    const QString security = ReadConfig("Security");
    // A Security value other than "0" or "1" leaves the field as it was, enabled from
    // construction.
    if (security == "0")
        Edit1->setEnabled(false);
    if (security == "1") {
        Edit1->setEnabled(true);
        Edit1->setFocus();
    }
}

void TForm29::Button1Click() {
    const QString text = Edit1->text();
    const QString adminPassword = ReadConfig("AdminPassword");
    const QString userPassword = ReadConfig("UserPassword");
    // With Security not "1", any text passes. If it matches neither password, the access level is
    // left untouched and Edit2 stays empty. With both passwords empty and the field left empty,
    // both branches below run and the level ends at 2.
    if (ReadConfig("Security") == "1" && text != userPassword && text != adminPassword) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Неправильный пароль!"));
        Edit1->setFocus();
        return;
    }
    if (text == adminPassword) {
        Session::SetAccessLevel(1);
        Edit2->setText(QStringLiteral("администратора"));
    }
    // Second, so that equal passwords give the lesser rights.
    if (text == userPassword) {
        Session::SetAccessLevel(2);
        Edit2->setText(QStringLiteral("пользователя"));
    }
    // Lets the access field paint before the connection takes its time.
    QCoreApplication::processEvents();

    BusyCursor cursor;
    const QString path = ReadConfig("Path");
    try {
        dm_.Connect(path);
    } catch (const DbError& e) {
        // Restored before any message box, so the box gets the normal pointer.
        cursor.restore();
        if (IsUnreadableDatabase(e)) {
            // Another try cannot mend the file: the window closes unconnected, and the start
            // ends with what to do about it.
            SetDatabaseUnreadable(true);
            ShowError(UnreadableDatabaseTitle, UnreadableDatabaseText(path, e));
            reject();
            return;
        }
        // No reject here: the window stays open, so a corrected Path or a server that comes back
        // can be tried with Вход again.
        ShowError(QStringLiteral("Ошибка подключения"), ConnectionFailureText(path, e));
        return;
    }
    cursor.restore();
    // RunStartup reads this flag after the modal window closes and ends the start when it is off.
    Session::SetConnected(true);
    accept();
}
