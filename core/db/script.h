#pragma once

#include <QString>
#include <QStringList>

class Database;

// Splits an isql-style script into statements: ";" ends a statement unless "SET TERM" chose
// another terminator; comments and quoted text are respected; isql's own commands (SET ...,
// COMMIT, CONNECT, CREATE DATABASE) are dropped.
QStringList SplitScript(const QString& script);

// Runs each statement of the script in a write transaction of its own, committing after each
// (DDL must be committed before the next statement may use it). Throws DbError at the first
// failing statement; what ran before it stays.
void RunScript(Database& db, const QString& script);
