#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Database;

// The classification of goods by name: the group assignment list (LGROUPS2), whose groups are
// written into every goods item of a name, and the category assignment list (CATEGORY). Plain
// values and statements; the windows of stock/ show and edit them.

struct GroupAssignment {
    QString name;
    QString group;
    QString subgroup;

    friend bool operator==(const GroupAssignment&, const GroupAssignment&) = default;
};

struct CategoryAssignment {
    QString name;
    QString category;

    friend bool operator==(const CategoryAssignment&, const CategoryAssignment&) = default;
};

// A category of the MAINCATEGORY list, with the ID its deletion names.
struct Category {
    int id = 0;
    QString name;
};

// Every goods name once, upper-cased and sorted, as the automatic lists take them.
QStringList DistinctGoodsNames(Database& db);

std::vector<GroupAssignment> LoadGroupAssignments(Database& db);
// Every goods name with the group and subgroup "Общая".
std::vector<GroupAssignment> DefaultGroupAssignments(Database& db);
// Rewrites LGROUPS2 with `list` in one transaction: a refused row leaves the stored list whole.
// Throws DbError.
void SaveGroupAssignments(Database& db, const std::vector<GroupAssignment>& list);

// The group text a goods item carries: group "#" subgroup.
QString GroupText(const GroupAssignment& assignment);

// Writes the group of each row into every goods item of its name (letter case ignored), in every
// warehouse, clearing the items' receipt marker ZPHOTOS as the rewrite always did; the pictures
// stay. One transaction for the whole list: a failure changes no item. `progress` gets the row
// number x 100 / number of rows after each row. Throws DbError.
void ApplyGroupAssignments(Database& db, const std::vector<GroupAssignment>& list,
                           const std::function<void(int percent)>& progress = {});

// The stored list, or when it is empty every goods name with the category " ".
std::vector<CategoryAssignment> LoadCategoryAssignments(Database& db);
std::vector<CategoryAssignment> DefaultCategoryAssignments(Database& db);
// Appends the goods names the list does not hold yet (compared in lower case), as they are
// written, with the category " "; returns how many were added.
int AddNewGoodsNames(Database& db, std::vector<CategoryAssignment>& list);
// Rewrites CATEGORY with `list` in one transaction. Throws DbError.
void SaveCategoryAssignments(Database& db, const std::vector<CategoryAssignment>& list);

// The category list of the MAINCATEGORY table, sorted by text.
std::vector<Category> LoadCategories(Database& db);
// Adds `name` to MAINCATEGORY unless it is there (letter case ignored); true when added.
// Throws DbError.
bool AddCategoryIfMissing(Database& db, const QString& name);
// Deletes the category of `id`. Throws DbError.
void DeleteCategory(Database& db, int id);
