/*
 * Keeps the run's access level and connected flag in two file-level variables. Reset sets them
 * back to level 0 and not connected.
 */
#include "session.h"

namespace {
int g_accessLevel = 0;
bool g_connected = false;
} // namespace

int Session::AccessLevel() {
    return g_accessLevel;
}
void Session::SetAccessLevel(int level) {
    g_accessLevel = level;
}
bool Session::Connected() {
    return g_connected;
}
void Session::SetConnected(bool on) {
    g_connected = on;
}
void Session::Reset() {
    g_accessLevel = 0;
    g_connected = false;
}
