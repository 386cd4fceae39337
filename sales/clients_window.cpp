/*
 * Both constructors hand ClientsTable() to their directory base and add nothing.
 */
#include "clients_window.h"

TForm33::TForm33(QWidget* parent) : DirectoryListWindow(ClientsTable(), parent) {}

TForm34::TForm34(QWidget* parent) : DirectoryCardWindow(ClientsTable(), parent) {}
