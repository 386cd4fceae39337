/*
 * Turns goods rows, which arrive ordered by their group text, into a tree of groups, subgroups and
 * names. Each row's "group#subgroup" text is split at the first '#'; a text without one yields a
 * subgroup directly at the root. A new node is made each time the text differs from the previous
 * row's, so a group that reappears later in the list gets a second node. A subgroup holds name
 * nodes, or, when any of its rows has `later` set, all its rows to be read later.
 */
#include "goods_tree.h"

#include <optional>

// For example, "Tools#Drills" gives "Tools" and "Drills", "A#B#C" gives "A" and "B#C", and "Misc"
// gives an empty group and "Misc".
GroupPath SplitGroupText(const QString& groups) {
    const qsizetype hash = groups.indexOf(u'#');
    if (hash < 0)
        return {QString(), groups};
    return {groups.left(hash), groups.mid(hash + 1)};
}

// Merges only neighbouring rows whose names match after trimming and upper-casing, keeping the
// first spelling: "bolt" followed by "BOLT " gives one node, "bolt".
std::vector<GoodsTreeNode> GoodsTreeNames(const std::vector<GoodsTreeRow>& rows) {
    std::vector<GoodsTreeNode> names;
    QString previous;
    for (const GoodsTreeRow& row : rows) {
        const QString name = row.name.trimmed().toUpper();
        if (names.empty() || name != previous)
            names.push_back({GoodsTreeNode::Kind::Name, row.name, {}, {}});
        previous = name;
    }
    return names;
}

std::vector<GoodsTreeNode> BuildGoodsTree(const std::vector<GoodsTreeRow>& rows) {
    std::vector<GoodsTreeNode> roots;
    std::optional<QString> previousGroup;
    QString previousSubgroup;
    // Indexes rather than pointers: adding a node may move its siblings.
    std::optional<size_t> group;    // into roots
    std::optional<size_t> subgroup; // into the children of the group, or into roots
    auto subgroupNode = [&]() -> GoodsTreeNode& {
        return group ? roots[*group].children[*subgroup] : roots[*subgroup];
    };
    // The rows of the current subgroup, and whether one of them stands for names to read later.
    std::vector<GoodsTreeRow> subgroupRows;
    bool later = false;
    auto finishSubgroup = [&] {
        if (subgroup) {
            GoodsTreeNode& node = subgroupNode();
            if (later)
                node.later = std::move(subgroupRows);
            else
                node.children = GoodsTreeNames(subgroupRows);
        }
        subgroupRows.clear();
        later = false;
    };
    for (const GoodsTreeRow& row : rows) {
        const GroupPath path = SplitGroupText(row.groups);
        // previousGroup is empty before the first row, so that row always opens a group, even one
        // with empty text.
        const bool newGroup = !previousGroup || path.group != *previousGroup;
        const bool newSubgroup = newGroup || path.subgroup != previousSubgroup;
        if (newSubgroup)
            finishSubgroup();
        if (newGroup) {
            // With no group, subgroups are added to the roots themselves, and subgroupNode then
            // indexes roots.
            if (path.group.isEmpty()) {
                group.reset();
            } else {
                roots.push_back({GoodsTreeNode::Kind::Group, path.group, {}, {}});
                group = roots.size() - 1;
            }
        }
        if (newSubgroup) {
            std::vector<GoodsTreeNode>& level = group ? roots[*group].children : roots;
            level.push_back({GoodsTreeNode::Kind::Subgroup, path.subgroup, {}, {}});
            subgroup = level.size() - 1;
        }
        subgroupRows.push_back(row);
        later = later || row.later;
        previousGroup = path.group;
        previousSubgroup = path.subgroup;
    }
    // Closes the last subgroup; with no rows nothing was opened, and the result is empty.
    finishSubgroup();
    return roots;
}
