#pragma once

#include "core/windows/form_mode.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QListWidget;
class QRadioButton;
class QToolButton;
struct ReferenceList;

// "Справочники": the reference lists (goods names, brands, car models, expense items, payment
// forms, groups), one shown at a time; the mode picks which. Every add, change or delete stores
// the whole list at once.
class TForm70 : public QDialog, public FormMode {
    Q_OBJECT
public:
    explicit TForm70(QWidget* parent = nullptr);

    std::vector<QRadioButton*> RadioButtons; // in the order of ReferenceLists()
    QListWidget* ListBox1;
    QToolButton* SpeedButton1; // "Добавить в справочник"
    QToolButton* SpeedButton2; // "Изменить данные"
    QToolButton* SpeedButton3; // "Удалить из справочника"

    void SetFormMode(int mode) override { tag_ = mode; }
    int Tag() const { return tag_; }
    // The values as shown.
    const QStringList& Values() const { return values_; }

    void FormShow();
    void AddClick();
    void EditClick();
    void DeleteClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const ReferenceList* List() const;
    void LoadList();
    // Stores the list; on a refusal the message is shown and the list shows the table again.
    void SaveList();
    void ShowValues(const QString& current = QString());
    int Selected() const;
    int tag_ = 1;
    QStringList values_;
};
