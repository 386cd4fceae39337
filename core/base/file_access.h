#pragma once

#include <QString>

// Gives `to` the access of `from`: its permission bits, and on systems with owners its owner and
// group, so that a file put in place of another opens for whoever opened the one it replaces
// (a database server's own user through the group, say). Only the owner a file already has, or
// one the process may give (root), can be set. False with the system's reason in `error` when
// any of it could not be set.
bool CopyFileAccess(const QString& from, const QString& to, QString* error);
