#pragma once

#include <QStringList>

// The columns of MAINLIST after ID, in table order: what PROCMAINLIST takes after the identifier
// (its four pictures PHOTO1..PHOTO4 follow and are not listed), and the fields of a goods row
// the exports write.
inline const QStringList& GoodsColumns() {
    static const QStringList columns = {
        "ZCODE",        "ZNAME",   "ZANALOGI",    "ZAUTO",     "ZBRAND", "ZPOSTAVKA",
        "ZDATE",        "ZCOUNT",  "ZZAKCENA",    "ZPRODCENA", "ZSUMA",  "ZODOPLATI",
        "ZPRIMECHANIE", "ZPHOTOS", "ZNAMEPHOTOS", "ZNUMNKL",   "ZSKLAD", "ZSHTRIHCODE"};
    return columns;
}
