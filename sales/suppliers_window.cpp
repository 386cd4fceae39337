/*
 * Both supplier windows hand the suppliers table to their shared directory bases.
 */
#include "suppliers_window.h"

TForm72::TForm72(QWidget* parent) : DirectoryListWindow(SuppliersTable(), parent) {}

TForm74::TForm74(QWidget* parent) : DirectoryCardWindow(SuppliersTable(), parent) {}
