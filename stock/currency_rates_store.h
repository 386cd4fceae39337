#pragma once

#include "core/db/decimal.h"

class Database;

// Stores both rates in the single row of KURS (ID 1) through PROCKURS. Throws DbError.
void SaveCurrencyRates(Database& db, Decimal dollar, Decimal euro);
