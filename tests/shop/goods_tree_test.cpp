/*
 * Tests how goods rows become the catalogue tree. SplitGroupText cuts a group text at its first
 * '#' into group and subgroup. BuildGoodsTree turns rows that are already ordered into Group,
 * Subgroup and Name nodes. The helpers Group, Sub and Name build the expected nodes, and Print and
 * NodesText render any forest as indented "[kind] text" lines, so a failed comparison shows both
 * trees. The last two tests cover a subgroup that keeps its rows in `later` instead of names, and
 * GoodsTreeNames, which collapses repeated names.
 */
#include "core/shop/goods_tree.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sstream>

namespace {

using Kind = GoodsTreeNode::Kind;

// Builds an expected group node; the last braced member is left empty, as it is in Sub and Name.
GoodsTreeNode Group(const char* text, std::vector<GoodsTreeNode> children) {
    return {Kind::Group, QString::fromUtf8(text), std::move(children), {}};
}
GoodsTreeNode Sub(const char* text, std::vector<GoodsTreeNode> children) {
    return {Kind::Subgroup, QString::fromUtf8(text), std::move(children), {}};
}
GoodsTreeNode Name(const char* text) {
    return {Kind::Name, QString::fromUtf8(text), {}, {}};
}

// Writes each node on its own line, indented two spaces per level, with its kind as a number, then
// recurses one level deeper. For example, a Name under a Subgroup under a Group gets depth 2 and
// four leading spaces.
void Print(const std::vector<GoodsTreeNode>& nodes, int depth, std::ostream& out) {
    for (const GoodsTreeNode& node : nodes) {
        out << std::string(size_t(depth) * 2, ' ') << "[" << int(node.kind) << "] "
            << node.text.toStdString() << "\n";
        Print(node.children, depth + 1, out);
    }
}

// Renders a whole forest from depth 0 into one string. It is used both in failure messages and to
// compare trees by their printed form.
std::string NodesText(const std::vector<GoodsTreeNode>& nodes) {
    std::ostringstream out;
    Print(nodes, 0, out);
    return out.str();
}

// Only the first '#' splits: "A#B#C" gives group "A" and subgroup "B#C". Text without '#' is all
// subgroup with an empty group. A trailing '#' leaves the subgroup empty, and empty text gives
// both parts empty.
TEST(SplitGroupText, GroupBeforeTheFirstHashSubgroupAfterIt) {
    struct Case {
        const char* text;
        const char* group;
        const char* subgroup;
    };
    for (const Case& c :
         {Case{"Фильтры#Масляные", "Фильтры", "Масляные"}, Case{"Общая", "", "Общая"},
          Case{"A#B#C", "A", "B#C"}, Case{"#Прочее", "", "Прочее"}, Case{"Тормоза#", "Тормоза", ""},
          Case{"", "", ""}}) {
        const GroupPath path = SplitGroupText(QString::fromUtf8(c.text));
        // The case text is streamed into each expectation so a failure names its input.
        EXPECT_EQ(path.group, QString::fromUtf8(c.group)) << c.text;
        EXPECT_EQ(path.subgroup, QString::fromUtf8(c.subgroup)) << c.text;
    }
}

// `name` becomes the test's name through the lambda in the instantiation. `rows` are handed to the
// builder exactly as listed, so each case must already list them in the stated order.
struct TreeCase {
    const char* name;
    std::vector<GoodsTreeRow> rows; // in the order of upper(ZNAMEPHOTOS), upper(ZNAME)
    std::vector<GoodsTreeNode> tree;
};
// Lets gtest print only the case name instead of trying to dump the rows and nodes.
void PrintTo(const TreeCase& c, std::ostream* out) {
    *out << c.name;
}

class GoodsTreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(GoodsTreeTest, BuildsTheTreeFromOrderedRows) {
    // The verdict comes from vector equality of the nodes; the printed trees only explain a
    // mismatch.
    const std::vector<GoodsTreeNode> tree = BuildGoodsTree(GetParam().rows);
    EXPECT_EQ(tree, GetParam().tree) << "got:\n"
                                     << NodesText(tree) << "expected:\n"
                                     << NodesText(GetParam().tree);
}

// The cases cover three rules. A subgroup is matched only inside its group, so two groups each get
// their own "Прочее". Names equal after upper-casing and trimming collapse into one node that
// keeps the first spelling, yet the same name under a new subgroup appears again. Rows whose text
// has no '#' put their subgroup straight at the root, before or after a group.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsTreeTest,
    ::testing::Values(
        TreeCase{"Empty", {}, {}},
        TreeCase{"TwoGroupsWithASubgroupOfTheSameNameEachGetTheirOwn",
                 {{"Свеча зажигания", "Зажигание#Прочее"}, {"Колодки тормозные", "Тормоза#Прочее"}},
                 {Group("Зажигание", {Sub("Прочее", {Name("Свеча зажигания")})}),
                  Group("Тормоза", {Sub("Прочее", {Name("Колодки тормозные")})})}},
        TreeCase{"OneNodePerNameIgnoringCaseAndSpacesTheFirstAsStored",
                 {{"Фильтр масляный", "Фильтры#Масляные"},
                  {"ФИЛЬТР МАСЛЯНЫЙ ", "Фильтры#Масляные"},
                  {"фильтр масляный", "Фильтры#Масляные"},
                  {"Фильтр топливный", "Фильтры#Масляные"}},
                 {Group("Фильтры",
                        {Sub("Масляные", {Name("Фильтр масляный"), Name("Фильтр топливный")})})}},
        TreeCase{"TheSameNameUnderANewSubgroupIsAddedAgain",
                 {{"Прокладка", "Двигатель#Головка"}, {"Прокладка", "Двигатель#Поддон"}},
                 {Group("Двигатель", {Sub("Головка", {Name("Прокладка")}),
                                      Sub("Поддон", {Name("Прокладка")})})}},
        TreeCase{"GoodsWithoutGroupHaveTheirSubgroupAtTheRoot",
                 {{"Лампа", "Общая"}, {"Щетка", "Общая"}, {"Ремень", "Привод#Ремни"}},
                 {Sub("Общая", {Name("Лампа"), Name("Щетка")}),
                  Group("Привод", {Sub("Ремни", {Name("Ремень")})})}},
        TreeCase{
            "AGroupAfterGoodsWithoutGroupAndBack",
            {{"Ремень", "Привод#Ремни"}, {"Лампа", "Свет"}},
            {Group("Привод", {Sub("Ремни", {Name("Ремень")})}), Sub("Свет", {Name("Лампа")})}}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

} // namespace

namespace {

TEST(GoodsTreeLater, ASubgroupWithARowForLaterKeepsItsRowsInsteadOfNames) {
    // This row has an empty name and its first flag set. With it, the subgroup holds the row in
    // `later` and gets no Name children, while the subgroup of an ordinary row keeps `later`
    // empty.
    const GoodsTreeRow later{{}, "Фильтры#Масляные", true, false};
    const GoodsTreeRow pads{"Колодки", "Тормоза#Прочее"};
    const std::vector<GoodsTreeNode> tree = BuildGoodsTree({later, pads});
    ASSERT_EQ(tree.size(), 2u);
    ASSERT_EQ(tree[0].children.size(), 1u);
    const GoodsTreeNode& oils = tree[0].children[0];
    EXPECT_EQ(oils.text, "Масляные");
    EXPECT_TRUE(oils.children.empty());
    EXPECT_EQ(oils.later, std::vector<GoodsTreeRow>{later});
    // The printed forest shows "Масляные" with no children, since Print does not render `later`
    // rows.
    EXPECT_EQ(NodesText(tree), NodesText({Group("Фильтры", {Sub("Масляные", {})}),
                                          Group("Тормоза", {Sub("Прочее", {Name("Колодки")})})}));
    EXPECT_TRUE(tree[1].children[0].later.empty()) << "names known: no rows kept";
}

// One Name per run of names that are equal after trimming and upper-casing. "Фильтр" and "ФИЛЬТР "
// collapse into the first spelling, but "фильтр" after "Лампа" starts a new run and is kept, so
// only adjacent repeats merge.
TEST(GoodsTreeLater, NamesOfASubgroupOnePerTrimmedUpperCaseRun) {
    const std::vector<GoodsTreeNode> names = GoodsTreeNames(
        {{"Фильтр", "Ф#М"}, {"ФИЛЬТР ", "Ф#М"}, {"Лампа", "Ф#М"}, {"фильтр", "Ф#М"}});
    EXPECT_EQ(NodesText(names), NodesText({Name("Фильтр"), Name("Лампа"), Name("фильтр")}));
}

} // namespace
