#pragma once

class Database;

// Goods changed as other workstations change them, in the first goods by ID: a tenth renamed (new
// names take places between the old ones), the rest given another note and car. Leaves the old
// versions of `count` rows in the database, and `count` goods in the log of the search index.
void ChangeGoodsAsOtherWorkstations(Database& db, int count);
