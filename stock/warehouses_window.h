#pragma once

#include "core/windows/form_mode.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Список складов": the warehouse directory. Its card is the window registered as 42. Closing
// it refills the main window's warehouse filter.
class TForm41 : public QDialog {
    Q_OBJECT
public:
    explicit TForm41(QWidget* parent = nullptr);

    QTreeWidget* ListView1; // "Склад", "Адрес", "Менеджер", "Контакты", "Примечание"
    QToolButton* SpeedButton1; // "Добавить склад"
    QToolButton* SpeedButton3; // "Изменить склад"
    QToolButton* SpeedButton4; // "Удалить склад"

    struct Entry {
        qint64 id = 0;
        QString name, address, manager, contacts, note;
    };
    // The current warehouse of the list; nothing when none is current.
    std::optional<Entry> CurrentEntry() const;
    // Reads the list again and makes the warehouse named `name` current.
    void Reopen(const QString& name = {});

    void FormShow();
    void SpeedButton1Click(); // add
    void SpeedButton3Click(); // change (also a double-click)
    void SpeedButton4Click(); // delete
    void FormCloseQuery();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// "Добавить склад" (mode 1) / "Изменить склад" (mode 2, the list's current warehouse).
class TForm42 : public QDialog, public FormMode {
    Q_OBJECT
public:
    explicit TForm42(QWidget* parent = nullptr);
    void SetFormMode(int mode) override { tag_ = mode; }

    QLineEdit* Edit1;     // "Склад:"
    QLineEdit* Edit2;     // "Адрес:"
    QLineEdit* Edit3;     // "Менеджер"
    QLineEdit* Edit4;     // "Контакты:"
    QLineEdit* Edit5;     // "Примечание:"
    QToolButton* BitBtn1; // "Сохранить"

    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int tag_ = 1;
    std::optional<qint64> id_;
};
