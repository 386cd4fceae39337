/*
 * Declares the sellers list window and its card, each a directory window over the sellers table.
 */
#pragma once

#include "directory_window.h"

// "Справочник продавцов" and its card.
class TForm73 : public DirectoryListWindow {
    Q_OBJECT
public:
    explicit TForm73(QWidget* parent = nullptr);
};

class TForm75 : public DirectoryCardWindow {
    Q_OBJECT
public:
    explicit TForm75(QWidget* parent = nullptr);
};
