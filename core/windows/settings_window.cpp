/*
 * Builds the settings window's four tabs in code and moves this workstation's settings between
 * them and a WorkstationSettings value. Each flag tick box is kept in FlagBoxes under its config
 * key, so FormShow and SaveClick can walk SettingsFlagKeys by index and reach the matching box
 * through FlagBox. FormShow fills the controls from ReadWorkstationSettings when the program shows
 * the dialog. SaveClick builds a fresh value from the controls, checks it with
 * CheckWorkstationSettings and writes it with SaveWorkstationSettings, and it closes the dialog
 * only after both succeed. The connection tab's server name and database path are read separately,
 * each time that tab is selected.
 */
#include "settings_window.h"

#include "core/base/receipt_settings_keys.h"
#include "core/base/settings.h"
#include "core/base/workstation_settings.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/windows/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Masked entry field; ShowPasswordsClick switches these four fields between masked and plain echo
// together.
QLineEdit* passwordEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

// The widgets end up owned by the dialog through their parents, their layouts or addTab, which
// reparents the tab pages. The member pointers are all set by the end of the constructor.
TForm80::TForm80(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form80"));
    setWindowTitle(QStringLiteral("Настройки"));
    PageControl1 = new QTabWidget(this);

    // Registers each tick box in FlagBoxes under its config key, which is how FormShow and
    // SaveClick find it. The box is returned so the caller can set more on it, as the Security
    // flag's tool tip does.
    auto addFlag = [this](QWidget* parent, QLayout* layout, const char* key, const QString& text) {
        auto* box = new QCheckBox(text, parent);
        box->setObjectName(QString::fromLatin1(key));
        FlagBoxes[QString::fromLatin1(key)] = box;
        layout->addWidget(box);
        return box;
    };

    TabSheetGeneral = new QWidget;
    auto* general = new QVBoxLayout(TabSheetGeneral);
    addFlag(TabSheetGeneral, general, "MaxPrihod",
            QStringLiteral("Развернуть окно \"Приход\" при открытии"));
    addFlag(TabSheetGeneral, general, "ShowPanel",
            QStringLiteral("Показывать панель групп и подгрупп"));
    addFlag(TabSheetGeneral, general, "ShowAnalogi",
            QStringLiteral("Показывать список аналогов и просмотр фото"));
    auto* startOptions = new QGroupBox(QStringLiteral(" Опции запуска "), TabSheetGeneral);
    auto* start = new QVBoxLayout(startOptions);
    addFlag(startOptions, start, "WarningOstatok", QStringLiteral("Автопроверка нулевых остатков"));
    addFlag(startOptions, start, "WarningDolgi",
            QStringLiteral("Уведомление о задолженности клиентов"));
    addFlag(startOptions, start, "MaxWindow", QStringLiteral("Развернуть главное окно программы"));
    addFlag(startOptions, start, "WarningLimits",
            QStringLiteral("Автопроверка нарушенных лимитов"));
    general->addWidget(startOptions);
    addFlag(TabSheetGeneral, general, "GraphNull",
            QStringLiteral("Графическое отображение нулевых остатков"));
    general->addStretch();
    PageControl1->addTab(TabSheetGeneral, QStringLiteral("Общие"));

    TabSheetSecurity = new QWidget;
    auto* security = new QVBoxLayout(TabSheetSecurity);
    addFlag(TabSheetSecurity, security, "Security", QStringLiteral("Вход в программу по паролю"))
        ->setToolTip(QStringLiteral("Вкл./Выкл. паролей"));
    // Adds one titled group holding a password field and its confirmation, and stores the two new
    // fields through the member pointers passed by reference.
    auto passwordGroup = [this, security](const QString& title, QLineEdit*& password,
                                          QLineEdit*& confirmation) {
        auto* group = new QGroupBox(title, TabSheetSecurity);
        auto* form = new QFormLayout(group);
        password = passwordEdit(group);
        confirmation = passwordEdit(group);
        form->addRow(QStringLiteral("Пароль:"), password);
        form->addRow(QStringLiteral("Подтверждение:"), confirmation);
        security->addWidget(group);
    };
    passwordGroup(QStringLiteral(" Пользователь "), EditUserPassword, EditUserConfirmation);
    passwordGroup(QStringLiteral(" Администратор "), EditAdminPassword, EditAdminConfirmation);
    CheckBoxShowPasswords = new QCheckBox(QStringLiteral("Показать пароли"), TabSheetSecurity);
    CheckBoxShowPasswords->setToolTip(QStringLiteral("Показывать пароли"));
    security->addWidget(CheckBoxShowPasswords);
    security->addStretch();
    PageControl1->addTab(TabSheetSecurity, QStringLiteral("Безопасность"));

    TabSheetConnection = new QWidget;
    auto* connection = new QVBoxLayout(TabSheetConnection);
    auto* role = new QGroupBox(QStringLiteral(" Режим работы программы "), TabSheetConnection);
    auto* roleLayout = new QVBoxLayout(role);
    RadioButtonServer =
        new QRadioButton(QStringLiteral("Локальный сервер(автономный режим)"), role);
    RadioButtonClient = new QRadioButton(QStringLiteral("Сетевой клиент(удал.подключение)"), role);
    roleLayout->addWidget(RadioButtonServer);
    roleLayout->addWidget(RadioButtonClient);
    connection->addWidget(role);
    auto* serverForm = new QFormLayout;
    // Server name and database path are shown read-only; ConnectionPageShow fills them, and
    // SaveClick does not write them back.
    EditServerName = new QLineEdit(TabSheetConnection);
    EditServerName->setReadOnly(true);
    EditDatabasePath = new QLineEdit(TabSheetConnection);
    EditDatabasePath->setReadOnly(true);
    serverForm->addRow(QStringLiteral("Имя/IP сервера:"), EditServerName);
    serverForm->addRow(QStringLiteral("Путь к БД:"), EditDatabasePath);
    connection->addLayout(serverForm);
    addFlag(TabSheetConnection, connection, "AutoconnectServer",
            QStringLiteral("Автоподключение к серверу при запуске программы"));
    addFlag(TabSheetConnection, connection, "AutoArchive",
            QStringLiteral("Автоархивация БД при закрытии программы"));
    CheckBoxRestoreConnection = new QCheckBox(
        QStringLiteral("Автовосстановление настроек подключения"), TabSheetConnection);
    connection->addWidget(CheckBoxRestoreConnection);
    auto* tip = new QLabel(
        QStringLiteral("Совет: если нет подключения к серверу, проверьте настройки брандмауэра "
                       "Windows и сетевого экрана антивируса. Возможны также неполадки сетевого "
                       "оборудования, неправильные настройки сети или обрыв связи."),
        TabSheetConnection);
    tip->setWordWrap(true);
    connection->addWidget(tip);
    connection->addStretch();
    PageControl1->addTab(TabSheetConnection, QStringLiteral("Подключение"));

    TabSheetPrint = new QWidget;
    auto* print = new QVBoxLayout(TabSheetPrint);
    auto* checks = new QGroupBox(QStringLiteral(" Кассовые чеки "), TabSheetPrint);
    auto* checksLayout = new QVBoxLayout(checks);
    addFlag(checks, checksLayout, "AutoprintChek",
            QStringLiteral("Автопечать чека при продаже товара"));
    auto* checkRows = new QFormLayout;
    EditCheck1Row = new QLineEdit(checks);
    EditCheck2Row = new QLineEdit(checks);
    EditCheck3Row = new QLineEdit(checks);
    checkRows->addRow(QStringLiteral("1-ая строка:"), EditCheck1Row);
    checkRows->addRow(QStringLiteral("2-ая строка:"), EditCheck2Row);
    checkRows->addRow(QStringLiteral("3-ая строка:"), EditCheck3Row);
    checksLayout->addLayout(checkRows);
    print->addWidget(checks);
    auto* tags = new QGroupBox(QStringLiteral(" Ценники "), TabSheetPrint);
    auto* tagRows = new QFormLayout(tags);
    // The tag heading starts as DefaultTagHeading, the same text FormShow falls back to when the
    // stored line is empty.
    EditCennik1Row = new QLineEdit(DefaultTagHeading, tags);
    tagRows->addRow(QStringLiteral("1-ая строка:"), EditCennik1Row);
    print->addWidget(tags);
    auto* receipt = new QGroupBox(QStringLiteral(" Товарный чек "), TabSheetPrint);
    auto* receiptRows = new QFormLayout(receipt);
    ComboBoxReceiptLayout = new QComboBox(receipt);
    // Item order matters: index 1 is what FormShow selects for a Latvian receipt and what
    // SaveClick stores as latvianReceipt.
    ComboBoxReceiptLayout->addItems({QString::fromUtf8(ReceiptSettings::RussianLayout),
                                     QString::fromUtf8(ReceiptSettings::LatvianLayout)});
    EditShopName = new QLineEdit(receipt);
    EditShopName->setPlaceholderText(QString::fromUtf8(ReceiptSettings::DefaultShopName));
    EditShopAddress = new QLineEdit(receipt);
    EditShopRegNumber = new QLineEdit(receipt);
    EditShopPhone = new QLineEdit(receipt);
    EditShopPicture = new QLineEdit(receipt);
    EditShopPicture->setToolTip(QStringLiteral("Файл картинки в папке программы или полный путь"));
    receiptRows->addRow(QStringLiteral("Бланк:"), ComboBoxReceiptLayout);
    receiptRows->addRow(QStringLiteral("Магазин:"), EditShopName);
    receiptRows->addRow(QStringLiteral("Адрес:"), EditShopAddress);
    receiptRows->addRow(QStringLiteral("Рег.номер:"), EditShopRegNumber);
    receiptRows->addRow(QStringLiteral("Телефон:"), EditShopPhone);
    receiptRows->addRow(QStringLiteral("Картинка:"), EditShopPicture);
    print->addWidget(receipt);
    print->addStretch();
    PageControl1->addTab(TabSheetPrint, QStringLiteral("Печать"));

    SpeedButtonSave = new QPushButton(QStringLiteral("Сохранить "), this);
    SpeedButtonSave->setToolTip(QStringLiteral("Сохранить настройки"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButtonSave);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    connect(SpeedButtonSave, &QPushButton::clicked, this, &TForm80::SaveClick);
    connect(CheckBoxShowPasswords, &QCheckBox::toggled, this, &TForm80::ShowPasswordsClick);
    // The server name and path are read when the connection tab becomes current, not when the
    // dialog opens. Since FormShow selects the first tab, moving to the connection tab always
    // triggers this read.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl1->widget(index) == TabSheetConnection)
            ConnectionPageShow();
    });
}

// Looks up the box registered by addFlag; std::map::at throws std::out_of_range for a key that no
// addFlag call used.
QCheckBox* TForm80::FlagBox(const char* key) const {
    return FlagBoxes.at(QString::fromLatin1(key));
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Only a show requested by the program reloads the settings, so unsaved edits survive
// the other kind.
void TForm80::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm80::FormShow() {
    const WorkstationSettings s = ReadWorkstationSettings();
    // A stored mode other than Server or Client leaves both radio buttons as they were.
    if (s.netMode == QLatin1String("Server"))
        RadioButtonServer->setChecked(true);
    else if (s.netMode == QLatin1String("Client"))
        RadioButtonClient->setChecked(true);
    // Automatic archiving is offered only when this workstation is not a network client. A hidden
    // box is still saved by SaveClick with its current tick.
    FlagBox("AutoArchive")->setVisible(s.netMode != QLatin1String("Client"));
    PageControl1->setCurrentIndex(0);
    // Each flag is optional in the read settings, and an unset one leaves its box with the tick it
    // already had. The loop relies on every key of SettingsFlagKeys having a box from addFlag.
    for (std::size_t i = 0; i < SettingsFlagKeys.size(); ++i)
        if (s.flags[i])
            FlagBox(SettingsFlagKeys[i])->setChecked(*s.flags[i]);
    EditUserPassword->setText(s.userPassword);
    EditUserConfirmation->setText(s.userConfirmation);
    EditAdminPassword->setText(s.adminPassword);
    EditAdminConfirmation->setText(s.adminConfirmation);
    EditCheck1Row->setText(s.check1Row);
    EditCheck2Row->setText(s.check2Row);
    EditCheck3Row->setText(s.check3Row);
    // A workstation that never saved its tag line keeps the window's own text.
    EditCennik1Row->setText(s.cennik1Row.isEmpty() ? DefaultTagHeading : s.cennik1Row);
    ComboBoxReceiptLayout->setCurrentIndex(s.latvianReceipt ? 1 : 0);
    EditShopName->setText(s.shopName);
    EditShopAddress->setText(s.shopAddress);
    EditShopRegNumber->setText(s.shopRegNumber);
    EditShopPhone->setText(s.shopPhone);
    EditShopPicture->setText(s.shopPicture);
}

void TForm80::ConnectionPageShow() {
    EditServerName->setText(ReadClient(QStringLiteral("IP")));
    EditDatabasePath->setText(ReadClient(QStringLiteral("BD")));
}

void TForm80::ShowPasswordsClick() {
    // One mode is applied to all four password fields, so the user and administrator pairs are
    // always shown alike.
    const auto mode = CheckBoxShowPasswords->isChecked() ? QLineEdit::Normal : QLineEdit::Password;
    for (QLineEdit* edit :
         {EditUserPassword, EditUserConfirmation, EditAdminPassword, EditAdminConfirmation})
        edit->setEchoMode(mode);
}

void TForm80::SaveClick() {
    // Starts from a default WorkstationSettings and fills every field from the controls, so
    // nothing from FormShow carries over except through the widgets.
    WorkstationSettings s;
    // With neither radio button checked, the mode is saved as Server.
    s.netMode =
        RadioButtonClient->isChecked() ? QStringLiteral("Client") : QStringLiteral("Server");
    for (std::size_t i = 0; i < SettingsFlagKeys.size(); ++i)
        s.flags[i] = FlagBox(SettingsFlagKeys[i])->isChecked();
    s.userPassword = EditUserPassword->text();
    s.userConfirmation = EditUserConfirmation->text();
    s.adminPassword = EditAdminPassword->text();
    s.adminConfirmation = EditAdminConfirmation->text();
    s.check1Row = EditCheck1Row->text();
    s.check2Row = EditCheck2Row->text();
    s.check3Row = EditCheck3Row->text();
    s.cennik1Row = EditCennik1Row->text();
    s.latvianReceipt = ComboBoxReceiptLayout->currentIndex() == 1;
    s.shopName = EditShopName->text();
    s.shopAddress = EditShopAddress->text();
    s.shopRegNumber = EditShopRegNumber->text();
    s.shopPhone = EditShopPhone->text();
    s.shopPicture = EditShopPicture->text();

    // When the check fails, the security tab is brought forward and the reported field gets the
    // focus. The array is indexed by problem->input cast to int, so its order (user password, user
    // confirmation, admin password, admin confirmation) must follow that value's numbering.
    if (const auto problem = CheckWorkstationSettings(s)) {
        ShowError(QStringLiteral("Ошибка"), problem->message);
        PageControl1->setCurrentWidget(TabSheetSecurity);
        QLineEdit* inputs[] = {EditUserPassword, EditUserConfirmation, EditAdminPassword,
                               EditAdminConfirmation};
        inputs[static_cast<int>(problem->input)]->setFocus();
        return;
    }
    // A failed write shows the config file's name and keeps the dialog open with the entered
    // values, so saving can be tried again.
    if (!SaveWorkstationSettings(s)) {
        ShowError(QStringLiteral("Ошибка сохранения настроек"),
                  QStringLiteral("Не удалось записать файл %1. Настройки не сохранены.")
                      .arg(ConfigFileName()));
        return;
    }
    // The dialog is closed before the side panel is applied. ApplyPanel is called only when Forms
    // slot 1 holds a TForm1.
    accept();
    if (auto* main = Forms::As<TForm1>(1))
        main->ApplyPanel();
}
