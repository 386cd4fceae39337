#pragma once

#include "value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Column names of a result set, shared by its rows. Lookups ignore letter case.
class Columns {
public:
    explicit Columns(QStringList names);
    const QStringList& names() const { return names_; }
    int count() const { return static_cast<int>(names_.size()); }
    int indexOf(const QString& name) const; // -1 when absent

private:
    QStringList names_;
    QStringList upper_;
};

// One fetched row.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const Columns> columns, std::vector<Value> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}

    int size() const { return static_cast<int>(values_.size()); }
    const Value& operator[](int index) const { return values_.at(static_cast<size_t>(index)); }
    // Throws DbError naming the column when the result has no such column.
    const Value& operator[](const QString& name) const;
    const Value& operator[](const char* name) const { return (*this)[QString::fromUtf8(name)]; }
    bool has(const QString& name) const { return columns_ && columns_->indexOf(name) >= 0; }
    const std::shared_ptr<const Columns>& columns() const { return columns_; }
    const std::vector<Value>& values() const { return values_; }

private:
    std::shared_ptr<const Columns> columns_;
    std::vector<Value> values_;
};
