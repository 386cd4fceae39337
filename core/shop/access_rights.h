#pragma once

// What each access level may do: the one table both the menus (which hide what is not allowed)
// and the commands themselves (which refuse it, however they are triggered: key, button, menu,
// context menu, double-click) read.
//
// Levels as the session keeps them: 0 before login, 1 administrator, 2 user. Level 0 counts as
// administrator (a workstation that starts without the login window runs at it); a level the
// program does not know may do none of these.
enum class GuardedCommand {
    GoodsCard,       // the product card, where every field of a goods row is edited and saved
    DeleteGoods,     // deleting a goods row
    MoveGoods,       // moving goods to another warehouse
    ClearTables,     // "Очистить": emptying a whole table
    RestoreDatabase, // replacing the database file from an archive
    Settings,        // the workstation's settings, passwords included
};

bool Allowed(GuardedCommand command, int accessLevel);
