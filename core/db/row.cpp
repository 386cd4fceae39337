/*
 * Looks up columns without regard to letter case, and looks up a row's value by column name,
 * throwing DbError when the name is absent.
 */
#include "row.h"

#include "db_error.h"

Columns::Columns(QStringList names) : names_(std::move(names)) {
    // Upper-cased copies are built once per result set, so a lookup does not convert every stored
    // name.
    upper_.reserve(names_.size());
    for (const QString& n : names_)
        upper_.append(n.toUpper());
}

int Columns::indexOf(const QString& name) const {
    // Asked mostly as the engine names them, upper-cased: found without making a copy.
    const qsizetype exact = upper_.indexOf(name);
    return static_cast<int>(exact >= 0 ? exact : upper_.indexOf(name.toUpper()));
}

const Value& Row::operator[](const QString& name) const {
    const int i = columns_ ? columns_->indexOf(name) : -1;
    if (i < 0)
        throw DbError(QStringLiteral("Поле '%1' не найдено").arg(name));
    return values_.at(static_cast<size_t>(i));
}
