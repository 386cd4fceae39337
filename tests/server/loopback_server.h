#pragma once

#include <QString>
#include <QtGlobal>

// The Firebird server on loopback that the test run starts (scripts/fb_server.sh): its
// connection-string prefix, "localhost/PORT:".
inline QString ServerPrefix() {
    const QString port = qEnvironmentVariable("KORVEX_FB_PORT", "3051");
    return "localhost/" + port + ":";
}
