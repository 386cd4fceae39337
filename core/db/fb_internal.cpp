/*
 * Fetches the engine's master and utility interfaces once, and turns a failed call's status vector
 * into EngineStatus and DbError. readStatus walks the vector's typed entries, collecting codes,
 * the first text argument and the system error of an I/O failure. The predicates here let
 * connection code tell a missing local server from a refusing one.
 */
#include "fb_internal.h"

#include <ibase.h>

using namespace Firebird;

namespace fbi {

IMaster* master() {
    // A function-local static, so the interface is fetched on the first call only.
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util() {
    static IUtil* u = master()->getUtilInterface();
    return u;
}

EngineStatus readStatus(IStatus* status) {
    EngineStatus out;
    char buffer[4096];
    util()->formatStatus(buffer, sizeof buffer, status);
    out.text = QString::fromUtf8(buffer).trimmed();
    const intptr_t* v = status->getErrors();
    bool haveArgument = false;
    long lastCode = 0;
    // After an I/O error code, the next text is the system's message. Any text sets haveArgument,
    // so a later string never becomes firstArgument.
    auto takeText = [&](const QString& text) {
        // "Error while trying to open file" and its kin are followed by the system's error.
        if (lastCode >= isc_io_create_err && lastCode <= isc_io_access_err)
            out.systemText = text;
        else if (!haveArgument)
            out.firstArgument = text;
        haveArgument = true;
    };
    // Entries are a type followed by its value; a counted string takes two slots (length, then
    // pointer).
    while (v && *v != isc_arg_end) {
        const intptr_t type = *v++;
        switch (type) {
        case isc_arg_gds:
            lastCode = long(*v++);
            out.codes.push_back(lastCode);
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
            takeText(QString::fromUtf8(reinterpret_cast<const char*>(*v++)));
            break;
        case isc_arg_cstring: // length, then text
            takeText(QString::fromUtf8(reinterpret_cast<const char*>(v[1]), qsizetype(v[0])));
            v += 2;
            break;
        case isc_arg_unix:
        case isc_arg_win32:
            out.systemError = int(*v++);
            out.windowsError = type == isc_arg_win32;
            break;
        default: // numbers, SQL state and the like: one value each
            ++v;
            break;
        }
    }
    return out;
}

DbError toDbError(IStatus* status) {
    return DbError(readStatus(status));
}

DbError goneError() {
    return DbError(QStringLiteral("Связь с базой данных была потеряна, и начатое до этого действие "
                                  "прервано. Команда не выполнена; повторите её."),
                   isc_conn_lost);
}

QString localServerPath(const QString& s) {
    for (QLatin1String prefix : {QLatin1String("localhost:"), QLatin1String("127.0.0.1:")}) {
        // "localhost:base.fdb" gives "base.fdb"; a bare "localhost:" fails the size check and
        // gives an empty string.
        if (s.startsWith(prefix, Qt::CaseInsensitive) && s.size() > prefix.size())
            return s.mid(prefix.size());
    }
    return {};
}

bool noServerAnswers(const DbError& e) {
    // isc_conn_lost is counted too, so goneError() itself reads as no answer.
    return e.hasCode(isc_network_error) || e.hasCode(isc_net_connect_err) ||
           e.hasCode(isc_net_connect_listen_err) || e.hasCode(isc_net_read_err) ||
           e.hasCode(isc_conn_lost);
}

} // namespace fbi
