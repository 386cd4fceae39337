#pragma once

#include <QString>
#include <optional>
#include <vector>

// The setting ColsWidth: the widths of the goods grid's columns 1 to 12 (column 0, the hidden
// identifier, has none) as decimal integers, each followed by ",": "120,85,...,".
constexpr int ColsWidthColumns = 12;

// The widths of columns 1, 2, ... in order.
QString FormatColsWidth(const std::vector<int>& widths);

// One entry per column from column 1 on, at most ColsWidthColumns; an entry that is no positive
// width leaves its column as it is (a hand-edited or damaged value must not shrink a column to
// nothing). The empty text and " " give no entries: the widths stay unchanged.
std::vector<std::optional<int>> ParseColsWidth(const QString& text);
