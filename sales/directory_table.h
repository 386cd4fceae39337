#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The three reference books of people the shop deals with (clients, suppliers, sellers) share
// one shape: a list with search, add, change, delete and delete-all, and a card of one entry
// whose fields are the table's columns in the order its write procedure takes them. What differs
// between them is data, kept here, so the windows and the store are written once.

// How a card edits a column and how its value goes to the procedure.
enum class DirectoryFieldKind {
    Text,     // a line of text
    Choice,   // an editable list (the client's car), filled by the card's "Обновить"
    Currency, // a fixed list "Лей", "Dollar", "Euro"
    Percent,  // a whole number with an up-down control, stored as a number
    Number    // digits and one ",", stored as a number; empty is stored as 0
};

struct DirectoryField {
    QString column; // CLIENT
    QString title;  // the list's column title: "Клиент"
    QString label;  // the card's label: "Клиент:"
    DirectoryFieldKind kind = DirectoryFieldKind::Text;
};

// A field that must not be empty, with the refusal shown when it is.
struct RequiredField {
    QString column;
    QString message;
};

struct DirectoryTable {
    QString table;      // CLIENTS
    QString procedure;  // PROCCLIENTS
    QString nameColumn; // CLIENT: the entry's name, searched for after a save
    std::vector<DirectoryField> fields;
    QString listSql;   // the whole list, ordered by name
    QString searchSql; // with the search text as :Name_param1

    int listForm = 0; // the numbers the windows are registered under in Forms
    int cardForm = 0;

    QString listCaption; // "Справочник клиентов"
    QString addCommand; // "Добавить клиента": the command and the new card's caption
    QString changeCaption;   // "Изменить данные о клиенте"
    QString deleteCommand;   // "Удалить клиента"
    QString chooseMessage;   // "Выберите клиента!"
    QString deleteError;     // "Ошибка удаления клиента"
    QString clearQuestion;   // "Очистить справочник клиентов?"
    bool clearButton = true; // the suppliers list has "Удалить всех" only in its menu
    QString saveHint;        // "Сохранить клиента"
    QString addError;        // "Ошибка добавления клиента"
    QString saveError;       // "Ошибка сохранения клиента"
    std::vector<RequiredField> required; // checked in this order
    QString percentColumn; // a discount that must lie in 0..100, empty when the table has none

    int fieldIndex(const QString& column) const; // -1 when absent
    QStringList columns() const;
};

const DirectoryTable& ClientsTable();
const DirectoryTable& SuppliersTable();
const DirectoryTable& SellersTable();

// The refusal of a discount outside 0..100 %: a larger one would sell below nothing.
constexpr const char* PercentRangeMessage = "Скидка должна быть от 0 до 100 %!";
