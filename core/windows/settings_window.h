#pragma once

#include <QDialog>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The settings window: this workstation's config.ini on four pages (general, security,
// connection, printing). Saving checks the passwords, writes every key in one rewrite of the
// file and applies the side panel to the main window at once; the rest counts from the next
// start.
class TForm80 : public QDialog {
    Q_OBJECT
public:
    explicit TForm80(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QWidget* TabSheetGeneral;
    QWidget* TabSheetSecurity;
    QWidget* TabSheetConnection;
    QWidget* TabSheetPrint;
    // One tick box per flag key of config.ini.
    std::map<QString, QCheckBox*> FlagBoxes;
    QLineEdit* EditUserPassword;
    QLineEdit* EditUserConfirmation;
    QLineEdit* EditAdminPassword;
    QLineEdit* EditAdminConfirmation;
    QCheckBox* CheckBoxShowPasswords;
    QRadioButton* RadioButtonServer;
    QRadioButton* RadioButtonClient;
    QLineEdit* EditServerName;
    QLineEdit* EditDatabasePath;
    QCheckBox* CheckBoxRestoreConnection;
    QLineEdit* EditCheck1Row;
    QLineEdit* EditCheck2Row;
    QLineEdit* EditCheck3Row;
    QLineEdit* EditCennik1Row;
    QComboBox* ComboBoxReceiptLayout; // "Русский", "Латвийский"
    QLineEdit* EditShopName;
    QLineEdit* EditShopAddress;
    QLineEdit* EditShopRegNumber;
    QLineEdit* EditShopPhone;
    QLineEdit* EditShopPicture;
    QPushButton* SpeedButtonSave;

    QCheckBox* FlagBox(const char* key) const;

    void FormShow();
    void SaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ConnectionPageShow();
    void ShowPasswordsClick();
};
