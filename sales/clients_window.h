/*
 * Declares a list window and a card window over the directory bases, each adding only a
 * constructor.
 */
#pragma once

#include "directory_window.h"

// "Справочник клиентов" and its card.
class TForm33 : public DirectoryListWindow {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);
};

class TForm34 : public DirectoryCardWindow {
    Q_OBJECT
public:
    explicit TForm34(QWidget* parent = nullptr);
};
