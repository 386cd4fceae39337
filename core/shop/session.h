#pragma once

// State kept for the whole run.
//  - Access level: 0 before login, 1 administrator, 2 user; 0 counts as administrator.
//  - Connected: the connection succeeded through the login window or the automatic connection.
namespace Session {

int AccessLevel();
void SetAccessLevel(int level);
inline bool IsAdministrator() {
    return AccessLevel() != 2;
}

bool Connected();
void SetConnected(bool on);

// For tests: level 0, not connected.
void Reset();

} // namespace Session
