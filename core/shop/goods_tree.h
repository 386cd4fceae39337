#pragma once

#include <QString>
#include <vector>

// One goods item as the group tree reads it: ZNAME and ZNAMEPHOTOS ("group#subgroup"). A row
// `later` stands for every name of its group (NULL when `groupsNull`), read only when the clerk
// opens the subgroup: a catalogue of a million goods has tens of thousands of names, and the
// tree shows its groups at once.
struct GoodsTreeRow {
    QString name;
    QString groups;
    bool later = false;
    bool groupsNull = false;

    friend bool operator==(const GoodsTreeRow&, const GoodsTreeRow&) = default;
};

// A node of the group tree: a group, a subgroup of it, or a goods name under a subgroup.
struct GoodsTreeNode {
    enum class Kind { Group, Subgroup, Name };
    Kind kind = Kind::Name;
    QString text;
    std::vector<GoodsTreeNode> children;
    // A subgroup whose names are still to be read: its rows, some of them `later`; its
    // children are then GoodsTreeNames of these rows with the `later` ones read.
    std::vector<GoodsTreeRow> later;

    friend bool operator==(const GoodsTreeNode&, const GoodsTreeNode&) = default;
};

// ZNAMEPHOTOS split at its first "#": the group before it, the subgroup after it; a text without
// "#" has no group and is the subgroup as a whole.
struct GroupPath {
    QString group;
    QString subgroup;
};
GroupPath SplitGroupText(const QString& groups);

// The tree over rows ordered by upper(ZNAMEPHOTOS), upper(ZNAME). A group that differs from the
// previous row's starts a root node; a subgroup that differs from the previous row's, or that
// follows a new group, starts a child of the group, so two groups with a subgroup of the same
// name each get their own; a name whose trimmed upper-case form differs from the previous row's,
// or that follows a new subgroup, adds the name as stored under the subgroup. Subgroups of goods
// without a group stand at the root. A subgroup with a `later` row gets no names yet but its
// rows (GoodsTreeNode::later).
std::vector<GoodsTreeNode> BuildGoodsTree(const std::vector<GoodsTreeRow>& rows);

// The names under one subgroup from its rows in the tree's order: a name whose trimmed
// upper-case form differs from the previous row's is added as stored.
std::vector<GoodsTreeNode> GoodsTreeNames(const std::vector<GoodsTreeRow>& rows);
