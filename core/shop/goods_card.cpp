/*
 * Turns one goods row into the card's 18 texts and writes edited texts back over that row.
 * ReadGoodsCard takes each card row's column from CardFields, shows the count, purchase price,
 * sale price and total as amounts, and splits ZNAMEPHOTOS at its first "#" into group and
 * subgroup. SaveGoodsCard checks the date first, then calls PROCMAINLIST with 18 values and 4
 * pictures. Removed pictures are cleared by separate updates, and the procedure and these updates
 * commit together.
 */
#include "goods_card.h"

#include "core/base/number_text.h"
#include "core/db/app_error.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

#include <QDate>

// Indexed by CardRow in the same order as CardFields, so label i names the value at position i of
// ReadGoodsCard.
const QStringList& CardLabels() {
    static const QStringList labels = {
        "№ прих.накладной:", "Дата поставки:", "Поставщик:",     "Артикул:",    "Наименование:",
        "Доп.инфо:",         "Полка:",         "Производитель:", "Количество:", "Закуп.цена:",
        "Продажная цена:",   "Закуп.сумма:",   "Валюта:",        "Примечание:", "Группа",
        "Подгруппа:",        "Склад:",         "Штрихкод:"};
    return labels;
}

namespace {

// The column each card row shows; the group rows are both ZNAMEPHOTOS.
const char* const CardFields[CardRowCount] = {
    "ZNUMNKL",   "ZDATE",        "ZPOSTAVKA",   "ZCODE",       "ZNAME",     "ZANALOGI",
    "ZAUTO",     "ZBRAND",       "ZCOUNT",      "ZZAKCENA",    "ZPRODCENA", "ZSUMA",
    "ZODOPLATI", "ZPRIMECHANIE", "ZNAMEPHOTOS", "ZNAMEPHOTOS", "ZSKLAD",    "ZSHTRIHCODE"};

// Rows 8 to 11 (count, purchase price, sale price, total) are the only ones shown through
// AmountToText.
bool IsNumberRow(int row) {
    return row >= CardCount && row <= CardTotal;
}

// A typed date: exactly dd.MM.yyyy (one-digit day and month allowed), a real calendar day.
QDate CardDateValue(const QString& typed) {
    const QString text = typed.trimmed();
    QDate date = QDate::fromString(text, "dd.MM.yyyy");
    // The two-digit form is tried first. A text such as "5.3.2025" fails it and is read by the
    // second form as 5 March 2025.
    if (!date.isValid())
        date = QDate::fromString(text, "d.M.yyyy");
    if (!date.isValid()) {
        const QString shown = text.isEmpty() ? QStringLiteral("пустое поле") : "«" + text + "»";
        throw AppError("Неверная дата поставки: " + shown +
                       ".\nУкажите дату в виде ДД.ММ.ГГГГ, например 01.03.2025.");
    }
    return date;
}

} // namespace

QStringList ReadGoodsCard(const Row& row) {
    QStringList values;
    for (int i = 0; i < CardRowCount; ++i) {
        const QString field = QString::fromLatin1(CardFields[i]);
        // A column the row lacks still adds an empty text, so the list always has CardRowCount
        // entries and values[CardGroup] below is in range.
        if (!row.has(field)) {
            values.append(QString());
            continue;
        }
        const Value& value = row[field];
        // A NULL number falls to toText instead of AmountToText, so an empty amount is not
        // formatted as a number.
        values.append(IsNumberRow(i) && !value.isNull() ? AmountToText(value.toDecimal())
                                                        : value.toText());
    }
    const QString groups = values[CardGroup];
    // Only the first "#" splits: "Body#Doors" gives group "Body" and subgroup "Doors", "A#B#C"
    // gives "A" and "B#C", and "Body" alone gives an empty group and subgroup "Body".
    const qsizetype hash = groups.indexOf('#');
    values[CardGroup] = hash < 0 ? QString() : groups.left(hash);
    values[CardSubgroup] = hash < 0 ? groups : groups.mid(hash + 1);
    return values;
}

void SaveGoodsCard(Database& db, qint64 id, const QStringList& values,
                   const CardPictures& pictures) {
    // A list shorter than 18 texts reads its missing rows as empty texts instead of indexing past
    // the end.
    auto text = [&](int row) { return row < values.size() ? values[row] : QString(); };
    const QDate date = CardDateValue(text(CardDate)); // before anything is written

    // The row ID is written into the statement text, and parameters 1 to 22 follow it, for example
    // "PROCMAINLIST(42,:Name_param1,…,:Name_param22)".
    QString sql = "execute procedure PROCMAINLIST(" + QString::number(id);
    for (int i = 1; i <= 22; ++i)
        sql += ",:Name_param" + QString::number(i);
    sql += ")";
    Query save(db, sql);
    // Values go in the procedure's parameter order, not the card's row order, and the 14th is an
    // empty text. Joining the group back with "#" turns an empty group with subgroup "Doors" into
    // "#Doors", which ReadGoodsCard splits back the same way.
    const Value params[18] = {text(CardCode),
                              text(CardName),
                              text(CardInfo),
                              text(CardShelf),
                              text(CardBrand),
                              text(CardSupplier),
                              date,
                              ParseNumberText(text(CardCount)),
                              ParseNumberText(text(CardPurchase)),
                              ParseNumberText(text(CardPrice)),
                              ParseNumberText(text(CardTotal)),
                              text(CardCurrency),
                              text(CardNote),
                              QString(),
                              text(CardGroup) + "#" + text(CardSubgroup),
                              text(CardInvoice),
                              text(CardWarehouse),
                              text(CardBarcode)};
    for (int i = 0; i < 18; ++i)
        save.setParam("Name_param" + QString::number(i + 1), params[i]);
    // Parameters 19 to 22 carry pictures 1 to 4: a blob for Replace, and NULL for Keep and Remove,
    // which the procedure leaves as they are.
    for (int i = 0; i < 4; ++i) {
        const CardPicture& picture = pictures[size_t(i)];
        save.setParam("Name_param" + QString::number(19 + i),
                      picture.change == CardPicture::Change::Replace ? Value::blob(picture.jpeg)
                                                                     : Value());
    }

    // The transaction starts only after every parameter is built, and the procedure and all
    // clearing updates share it, with commit coming after the last of them.
    Transaction tx(db);
    save.execute(&tx);
    // PROCMAINLIST keeps a picture passed as NULL, so a removed one is cleared on its own.
    for (int i = 0; i < 4; ++i) {
        if (pictures[size_t(i)].change != CardPicture::Change::Remove)
            continue;
        // The column name comes from i + 1 (PHOTO1 to PHOTO4), and the row ID is bound as a
        // parameter.
        Query clear(
            db, QString("update MAINLIST set PHOTO%1 = NULL where ID = :Name_param1").arg(i + 1));
        clear.setParam("Name_param1", id);
        clear.execute(&tx);
    }
    tx.commit();
}
