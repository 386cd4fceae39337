/*
 * Declares two supplier windows on the shared directory bases: TForm72 derives the list window,
 * TForm74 the card window.
 */
#pragma once

#include "directory_window.h"

// "Справочник поставщиков" and its card.
class TForm72 : public DirectoryListWindow {
    Q_OBJECT
public:
    explicit TForm72(QWidget* parent = nullptr);
};

class TForm74 : public DirectoryCardWindow {
    Q_OBJECT
public:
    explicit TForm74(QWidget* parent = nullptr);
};
