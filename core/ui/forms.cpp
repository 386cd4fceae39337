/*
 * Keeps one process-wide map from window number to window, plus one data-module pointer.
 */
#include "forms.h"

#include <stdexcept>

namespace {
TDataModule11* g_dataModule = nullptr;
}

std::map<int, QPointer<QWidget>>& Forms::forms() {
    // A QPointer entry reads as nullptr once its window is destroyed, so Get never hands out a
    // deleted window.
    static std::map<int, QPointer<QWidget>> f;
    return f;
}

void Forms::Add(int number, QWidget* form) {
    // A second Add under the same number replaces the first.
    forms()[number] = form;
}

QWidget* Forms::Get(int number) {
    auto it = forms().find(number);
    return it == forms().end() ? nullptr : it->second.data();
}

void Forms::Remove(int number) {
    forms().erase(number);
}

void Forms::Clear() {
    forms().clear();
}

void Forms::SetDataModule(TDataModule11* dm) {
    g_dataModule = dm;
}

TDataModule11& Forms::DataModule() {
    if (!g_dataModule)
        throw std::logic_error("no data module");
    return *g_dataModule;
}
