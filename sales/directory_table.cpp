/*
 * Builds the three reference-book descriptions (clients, suppliers, sellers) as plain data, each
 * filled in by its own Make function. Each accessor builds its description once, on first call,
 * and hands out the same const reference for the rest of the run. The windows keep that reference
 * and read everything from it: columns, statements, form numbers, captions, messages and required
 * fields. fieldIndex and columns let callers find a field by column name and list the columns in
 * field order, which is also the order in which values go to the write procedure.
 */
#include "directory_table.h"

namespace {

using Kind = DirectoryFieldKind;

DirectoryTable MakeClients() {
    DirectoryTable t;
    t.table = "CLIENTS";
    t.procedure = "PROCCLIENTS";
    t.nameColumn = "CLIENT";
    // The order of these entries sets the order of the card's editors (Edit1, Edit2, ...) and of
    // the values passed to PROCCLIENTS, so moving an entry changes which value lands in which
    // procedure parameter.
    t.fields = {
        {"CLIENT", "Клиент", "Клиент:"},
        {"FIRMA", "Фирма", "Фирма:"},
        {"POSADA", "Должность", "Должность:"},
        {"ADRESS", "Адрес", "Адрес:"},
        {"AUTONAMES", "Автомобиль", "Автомобиль:", Kind::Choice},
        {"MOBPHONE1", "Моб.телефон 1", "Моб.телефон 1:"},
        {"MOBPHONE2", "Моб.телефон 2", "Моб.телефон 2:"},
        {"ROBPHONE", "Раб.телефон", "Раб.телефон:"},
        {"DOMPHONE", "Дом.телефон", "Дом.телефон:"},
        {"DISKONTKA", "Дисконтная карта", "Дисконтная карта:"},
        {"SITE", "Сайт", "Сайт:"},
        {"EMAIL", "E-mail", "E-mail:"},
        {"PRIMECHANIE", "Примечание", "Примечание:"},
        {"SKYPEICQ", "Skype/ICQ", "Skype/ICQ:"},
        {"SKIDKA", "Скидка в %", "Скидка в %:", Kind::Percent},
        {"CODECLIENTA", "Код клиента", "Код клиента:"},
    };
    t.listSql = "select * from CLIENTS order by upper(CLIENT)";
    // A single parameter, :Name_param1, is tested against every listed column with CONTAINING, so
    // one search box matches a name, car, phone, card number, e-mail or client code; the columns
    // not listed here are never searched.
    t.searchSql =
        "SELECT * FROM CLIENTS WHERE (CLIENT CONTAINING :Name_param1) or (AUTONAMES CONTAINING "
        ":Name_param1) or (MOBPHONE1 CONTAINING :Name_param1) or (MOBPHONE2 CONTAINING "
        ":Name_param1) or (ROBPHONE CONTAINING :Name_param1) or (DOMPHONE CONTAINING "
        ":Name_param1) or (DISKONTKA CONTAINING :Name_param1) or (EMAIL CONTAINING :Name_param1) "
        "or (CODECLIENTA CONTAINING :Name_param1) order by upper(CLIENT)";
    t.listForm = 33;
    t.cardForm = 34;
    t.listCaption = "Справочник клиентов";
    t.addCommand = "Добавить клиента";
    t.changeCaption = "Изменить данные о клиенте";
    t.deleteCommand = "Удалить клиента";
    t.chooseMessage = "Выберите клиента!";
    t.deleteError = "Ошибка удаления клиента";
    t.clearQuestion = "Очистить справочник клиентов?";
    t.saveHint = "Сохранить клиента";
    t.addError = "Ошибка добавления клиента";
    t.saveError = "Ошибка сохранения клиента";
    // Checked in this order, so a card with both the name and the first mobile phone empty is
    // refused with the phone message first.
    t.required = {{"MOBPHONE1", "Укажите телефон клиента!"}, {"CLIENT", "Укажите клиента!"}};
    // Only the clients set this column, so only their discount goes through the 0..100 check on
    // save.
    t.percentColumn = "SKIDKA";
    return t;
}

DirectoryTable MakeSuppliers() {
    DirectoryTable t;
    t.table = "POSTAVKA";
    t.procedure = "PROCPOSTAVKA";
    t.nameColumn = "ZPOSTAVKA";
    // ZNIGKA is a Number field, so an empty value is saved as 0, and ODOPLATI offers only the
    // fixed currency list; neither is named in percentColumn, so no range check applies to them.
    t.fields = {
        {"ZPOSTAVKA", "Поставщик", "Поставщик:"},
        {"ADRESS", "Адрес", "Адрес:"},
        {"MOBPHONE1", "Моб.телефон 1", "Моб.телефон 1:"},
        {"MOBPHONE2", "Моб.телефон 2", "Моб.телефон 2:"},
        {"ROBPHONE", "Раб.телефон", "Раб.телефон:"},
        {"FAKS", "Факс", "Факс:"},
        {"SITE", "Сайт", "Сайт:"},
        {"SKYPEICQ", "SKYPE/ICQ", "SKYPE/ICQ:"},
        {"EMAIL", "E-MAIL", "E-MAIL:"},
        {"ZNIGKA", "Скидка в %", "Скидка:", Kind::Number},
        {"REKVIZITI", "Реквизиты", "Реквизиты:"},
        {"ODOPLATI", "Ед.оплаты", "Валюта:", Kind::Currency},
    };
    t.listSql = "select * from POSTAVKA order by upper(ZPOSTAVKA)";
    // The search covers the name, address, phones, Skype/ICQ, e-mail and details, but not the fax,
    // site, discount or currency.
    t.searchSql =
        "SELECT * FROM POSTAVKA WHERE (ZPOSTAVKA CONTAINING :Name_param1) or (ADRESS CONTAINING "
        ":Name_param1) or (MOBPHONE1 CONTAINING :Name_param1) or (MOBPHONE2 CONTAINING "
        ":Name_param1) or (ROBPHONE CONTAINING :Name_param1) or (SKYPEICQ CONTAINING "
        ":Name_param1) or (EMAIL CONTAINING :Name_param1) or (REKVIZITI CONTAINING :Name_param1) "
        "order by upper(ZPOSTAVKA)";
    t.listForm = 72;
    t.cardForm = 74;
    t.listCaption = "Справочник поставщиков";
    t.addCommand = "Добавить поставщика";
    t.changeCaption = "Изменить данные о поставщике";
    t.deleteCommand = "Удалить поставщика";
    t.chooseMessage = "Выберите поставщика!";
    t.deleteError = "Ошибка удаления поставщика";
    t.clearQuestion = "Очистить справочник поставщиков?";
    // With no button, the list window offers delete-all only through its popup menu.
    t.clearButton = false;
    t.saveHint = "Сохранить поставщика";
    t.addError = "Ошибка добавления поставщика";
    t.saveError = "Ошибка сохранения поставщика";
    t.required = {{"ZPOSTAVKA", "Укажите поставщика!"}};
    return t;
}

DirectoryTable MakeSellers() {
    DirectoryTable t;
    t.table = "PRODAVCI";
    t.procedure = "PROCPRODAVCI";
    t.nameColumn = "PRODAVEC";
    // The PRIMECHANIE column is shown under the title "Штрихкод" in both the list and the card.
    t.fields = {
        {"PRODAVEC", "Продавец", "Продавец:"},       {"ADRESS", "Дом.адрес", "Адрес:"},
        {"MOBPHONE", "Моб.телефон", "Моб.телефон:"}, {"DOMPHONE", "Дом.телефон", "Дом.телефон:"},
        {"SKYPEICQ", "SKYPE/ICQ", "SKYPE/ICQ:"},     {"EMAIL", "E-MAIL", "E-mail:"},
        {"PRIMECHANIE", "Штрихкод", "Штрихкод:"},
    };
    t.listSql = "select * from PRODAVCI order by upper(PRODAVEC)";
    t.searchSql =
        "SELECT * FROM PRODAVCI WHERE (PRODAVEC CONTAINING :Name_param1) or (ADRESS CONTAINING "
        ":Name_param1) or (MOBPHONE CONTAINING :Name_param1) or (DOMPHONE CONTAINING "
        ":Name_param1) or (SKYPEICQ CONTAINING :Name_param1) or (EMAIL CONTAINING :Name_param1) "
        "or (PRIMECHANIE CONTAINING :Name_param1) order by upper(PRODAVEC)";
    t.listForm = 73;
    t.cardForm = 75;
    t.listCaption = "Справочник продавцов";
    t.addCommand = "Добавить продавца";
    t.changeCaption = "Изменить данные о продавце";
    t.deleteCommand = "Удалить продавца";
    t.chooseMessage = "Выберите продавца!";
    t.deleteError = "Ошибка удаления продавца";
    t.clearQuestion = "Очистить справочник продавцов?";
    t.saveHint = "Сохранить продавца";
    t.addError = "Ошибка добавления продавца";
    t.saveError = "Ошибка сохранения продавца";
    t.required = {{"PRODAVEC", "Укажите продавца!"}};
    return t;
}

} // namespace

// Linear search over the fields, ignoring letter case, that returns the first match; for example
// "client" gives 0 in the clients table, and an unknown column gives -1.
int DirectoryTable::fieldIndex(const QString& column) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].column.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Keeps field order, which the card relies on when it collects its values for the procedure.
QStringList DirectoryTable::columns() const {
    QStringList names;
    for (const DirectoryField& field : fields)
        names << field.column;
    return names;
}

// A function-local static is built on first use and then lives until the program ends, so the
// references the windows keep in table_ stay valid for their whole lifetime.
const DirectoryTable& ClientsTable() {
    static const DirectoryTable table = MakeClients();
    return table;
}

const DirectoryTable& SuppliersTable() {
    static const DirectoryTable table = MakeSuppliers();
    return table;
}

const DirectoryTable& SellersTable() {
    static const DirectoryTable table = MakeSellers();
    return table;
}
