#pragma once

#include <QString>
#include <QtGlobal>

// The Firebird server on loopback that the test run starts (scripts/fb_server.sh): its port and
// its connection-string prefix, "localhost/PORT:".
inline int ServerPort() {
    return qEnvironmentVariable("KORVEX_FB_PORT", "3051").toInt();
}
inline QString ServerPrefix() {
    return "localhost/" + QString::number(ServerPort()) + ":";
}
