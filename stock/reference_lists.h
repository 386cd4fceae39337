#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// One reference list of the "Справочники" window: a table of one text column that feeds the pick
// lists of the goods, expense and payment windows.
struct ReferenceList {
    int tag;           // the window's mode, as the main window's menu items open it
    QString caption;   // its radio button
    QString loadSql;   // the values, sorted by text
    QString deleteSql; // empties the table
    QString insertSql; // adds one value (:Name_param1)
};

// Every list in the order of its radio buttons.
const std::vector<ReferenceList>& ReferenceLists();
// The list of `tag`, nullptr for a tag that names none.
const ReferenceList* ReferenceListOf(int tag);

QStringList LoadReferenceList(Database& db, const ReferenceList& list);
// Sorted as the window shows the values: by text, without regard to letter case.
void SortReferenceValues(QStringList& values);
// Rewrites the table with `values` in their order, in one transaction: a value the database
// refuses leaves the table as it was (never a list cut short). Throws DbError.
void SaveReferenceList(Database& db, const ReferenceList& list, const QStringList& values);
