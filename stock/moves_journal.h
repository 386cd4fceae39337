#pragma once

#include "core/db/decimal.h"
#include "core/db/row.h"

#include <QString>
#include <vector>

// The statements and the total of the journal of moves and returns, on plain values.

// The first and the last day of the period as :Name_param1 and :Name_param2.
extern const char* const MovesPeriodSql;
extern const char* const ReturnsPeriodSql;

// Σ SUMA of the listed returns.
Decimal ReturnsTotal(const std::vector<Row>& rows);
// "Общая сумма возвратов: " + AmountToText(total) + " Лей".
QString ReturnsTotalText(Decimal total);
