/*
 * Both sellers windows run their shared directory base over the sellers table.
 */
#include "sellers_window.h"

TForm73::TForm73(QWidget* parent) : DirectoryListWindow(SellersTable(), parent) {}

TForm75::TForm75(QWidget* parent) : DirectoryCardWindow(SellersTable(), parent) {}
