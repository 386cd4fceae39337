#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

class Database;
class Row;

// The product card of one goods row: 18 value texts in the order of its grid rows, from
// "№ прих.накладной:" (ZNUMNKL) to "Штрихкод:" (ZSHTRIHCODE). Row 14 is the group (the text of
// ZNAMEPHOTOS before its first "#"), row 15 the subgroup (after it).
constexpr int CardRowCount = 18;
enum CardRow {
    CardInvoice = 0,
    CardDate = 1,
    CardSupplier = 2,
    CardCode = 3,
    CardName = 4,
    CardInfo = 5,
    CardShelf = 6,
    CardBrand = 7,
    CardCount = 8,
    CardPurchase = 9,
    CardPrice = 10,
    CardTotal = 11,
    CardCurrency = 12,
    CardNote = 13,
    CardGroup = 14,
    CardSubgroup = 15,
    CardWarehouse = 16,
    CardBarcode = 17
};
const QStringList& CardLabels();

// The card's values of a goods row; a NULL column gives the empty text, numbers are shown
// through AmountToText. A group without "#" is all subgroup, the group row stays empty.
QStringList ReadGoodsCard(const Row& row);

// What the card does with each of the four pictures when it is saved.
struct CardPicture {
    enum class Change { Keep, Replace, Remove };
    Change change = Change::Keep;
    QByteArray jpeg; // the new picture, for Replace
};
using CardPictures = std::array<CardPicture, 4>;

// A picture file the card refuses above this size: a goods picture is a photo of a part, and
// every goods list fetches the pictures of the rows it shows.
constexpr qint64 MaxPictureBytes = 5 * 1024 * 1024;

// Writes the card over the goods row `id` in one transaction: PROCMAINLIST with the row's ID,
// ZPHOTOS written empty, the group as group + "#" + subgroup, numbers through ParseNumberText,
// the date as dd.MM.yyyy; new pictures go into PHOTO1..PHOTO4 of the same statement (NULL keeps
// a picture), and a removed one is set to NULL by an update in the same transaction. Throws
// AppError (a date the clerk must correct) or DbError; nothing is written then.
void SaveGoodsCard(Database& db, qint64 id, const QStringList& values,
                   const CardPictures& pictures = {});
