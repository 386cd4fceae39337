#include "goods_tree.h"

#include <optional>

GroupPath SplitGroupText(const QString& groups) {
    const qsizetype hash = groups.indexOf(u'#');
    if (hash < 0)
        return {QString(), groups};
    return {groups.left(hash), groups.mid(hash + 1)};
}

std::vector<GoodsTreeNode> BuildGoodsTree(const std::vector<GoodsTreeRow>& rows) {
    std::vector<GoodsTreeNode> roots;
    std::optional<QString> previousGroup;
    QString previousSubgroup;
    QString previousName;
    // Indexes rather than pointers: adding a node may move its siblings.
    std::optional<size_t> group;    // into roots
    std::optional<size_t> subgroup; // into the children of the group, or into roots
    auto subgroupNode = [&]() -> GoodsTreeNode& {
        return group ? roots[*group].children[*subgroup] : roots[*subgroup];
    };
    for (const GoodsTreeRow& row : rows) {
        const GroupPath path = SplitGroupText(row.groups);
        const bool newGroup = !previousGroup || path.group != *previousGroup;
        if (newGroup) {
            if (path.group.isEmpty()) {
                group.reset();
            } else {
                roots.push_back({GoodsTreeNode::Kind::Group, path.group, {}});
                group = roots.size() - 1;
            }
        }
        const bool newSubgroup = newGroup || path.subgroup != previousSubgroup;
        if (newSubgroup) {
            std::vector<GoodsTreeNode>& level = group ? roots[*group].children : roots;
            level.push_back({GoodsTreeNode::Kind::Subgroup, path.subgroup, {}});
            subgroup = level.size() - 1;
        }
        const QString name = row.name.trimmed().toUpper();
        if (newSubgroup || name != previousName)
            subgroupNode().children.push_back({GoodsTreeNode::Kind::Name, row.name, {}});
        previousGroup = path.group;
        previousSubgroup = path.subgroup;
        previousName = name;
    }
    return roots;
}
