/*
 * Holds the two period statements of the journal, whose bounds are inclusive at both ends, and
 * sums the SUMA column of the returns rows into the message text.
 */
#include "stock/moves_journal.h"

#include "core/base/number_text.h"

const char* const MovesPeriodSql =
    "SELECT * FROM MOVES WHERE (:Name_param1<=ZDATE) and (ZDATE<=:Name_param2)";
const char* const ReturnsPeriodSql =
    "SELECT * FROM VOZVRATS WHERE (:Name_param1<=VDATE) and (VDATE<=:Name_param2)";

Decimal ReturnsTotal(const std::vector<Row>& rows) {
    Decimal total;
    for (const Row& row : rows)
        total += row["SUMA"].toDecimal();
    return total;
}

QString ReturnsTotalText(Decimal total) {
    return "Общая сумма возвратов: " + AmountToText(total) + " Лей";
}
