/*
 * Looks a command up in a table of per-role flags. Levels 0 and 1 take the administrator flag and
 * level 2 the user flag. Any other level, or a command missing from the table, is refused. As
 * listed, level 2 gets none of these commands.
 */
#include "access_rights.h"

namespace {

struct Right {
    GuardedCommand command;
    bool administrator;
    bool user;
};

constexpr Right Rights[] = {
    {GuardedCommand::GoodsCard, true, false},       {GuardedCommand::DeleteGoods, true, false},
    {GuardedCommand::MoveGoods, true, false},       {GuardedCommand::ClearTables, true, false},
    {GuardedCommand::RestoreDatabase, true, false}, {GuardedCommand::Settings, true, false},
};

} // namespace

bool Allowed(GuardedCommand command, int accessLevel) {
    const bool administrator = accessLevel == 0 || accessLevel == 1;
    if (!administrator && accessLevel != 2)
        return false;
    for (const Right& right : Rights)
        if (right.command == command)
            return administrator ? right.administrator : right.user;
    return false;
}
