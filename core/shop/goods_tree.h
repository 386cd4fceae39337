#pragma once

#include <QString>
#include <vector>

// One goods item as the group tree reads it: ZNAME and ZNAMEPHOTOS ("group#subgroup").
struct GoodsTreeRow {
    QString name;
    QString groups;
};

// A node of the group tree: a group, a subgroup of it, or a goods name under a subgroup.
struct GoodsTreeNode {
    enum class Kind { Group, Subgroup, Name };
    Kind kind = Kind::Name;
    QString text;
    std::vector<GoodsTreeNode> children;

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
// without a group stand at the root.
std::vector<GoodsTreeNode> BuildGoodsTree(const std::vector<GoodsTreeRow>& rows);
