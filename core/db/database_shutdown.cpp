/*
 * Shuts a database file down and brings it back online through the engine's services API.
 * ChangeMode opens a service manager through ServicesOf, starts one properties action and reads
 * its output to the end before detaching. The constructor calls it for a full shutdown, and end()
 * calls it for normal online mode. The object keeps the host, file and credentials so that end(),
 * the destructor and holds() can connect again later; ended_ stops the destructor from making a
 * second change.
 */
#include "database_shutdown.h"

#include "database.h"
#include "fb_internal.h"

#include <ibase.h>

using namespace Firebird;

namespace {

// Unlike a database attach, the connect timeout is always inserted here.
IService* AttachServices(const QString& serviceManager, const QString& user,
                         const QString& password, int connectTimeout) {
    return fbi::call([&](ThrowStatusWrapper* st) {
        IXpbBuilder* spb = fbi::util()->getXpbBuilder(st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        struct Dispose {
            IXpbBuilder* b;
            ~Dispose() { b->dispose(); }
        } dispose{spb};
        spb->insertString(st, isc_spb_user_name, user.toUtf8().constData());
        spb->insertString(st, isc_spb_password, password.toUtf8().constData());
        spb->insertTag(st, isc_spb_utf8_filename);
        spb->insertInt(st, isc_spb_connect_timeout, connectTimeout);
        IProvider* provider = fbi::master()->getDispatcher();
        fbi::Releaser<IProvider> release{provider};
        return provider->attachServiceManager(st, serviceManager.toUtf8().constData(),
                                              spb->getBufferLength(st), spb->getBuffer(st));
    });
}

// The service manager of the engine that serves `host`, with a local server's embedded stand-in.
IService* ServicesOf(const QString& host, const QString& user, const QString& password) {
    constexpr int ConnectTimeout = 15;
    const QString manager = QStringLiteral("service_mgr");
    // With no host, the bare name "service_mgr" reaches the embedded engine of this process.
    if (host.isEmpty())
        return AttachServices(manager, user, password, ConnectTimeout);
    const QString onServer = host + QLatin1Char(':') + manager;
    try {
        return AttachServices(onServer, user, password, ConnectTimeout);
    } catch (const DbError& e) {
        // The embedded engine is tried only for a host that localServerPath accepts, and only when
        // no server answered. Any other failure, such as a refused login on a running server, is
        // thrown.
        if (fbi::localServerPath(onServer).isEmpty() || !fbi::noServerAnswers(e))
            throw;
        return AttachServices(manager, user, password, ConnectTimeout);
    }
}

// One property change of the database: `tag` (shutdown or online mode) to `mode`, and for a
// shutdown the time to wait for others to leave: none.
void ChangeMode(const QString& host, const QString& file, const QString& user,
                const QString& password, unsigned char tag, unsigned char mode) {
    IService* service = ServicesOf(host, user, password);
    struct Detach {
        IService* s;
        // A detach the engine refuses still drops the handle through release(), and no error
        // leaves the destructor.
        ~Detach() {
            try {
                fbi::call([&](ThrowStatusWrapper* st) { s->detach(st); });
            } catch (const DbError&) {
                s->release();
            }
        }
    } detach{service};
    fbi::call([&](ThrowStatusWrapper* st) {
        IXpbBuilder* spb = fbi::util()->getXpbBuilder(st, IXpbBuilder::SPB_START, nullptr, 0);
        struct Dispose {
            IXpbBuilder* b;
            ~Dispose() { b->dispose(); }
        } dispose{spb};
        spb->insertTag(st, isc_action_svc_properties);
        spb->insertString(st, isc_spb_dbname, file.toUtf8().constData());
        spb->insertBytes(st, tag, &mode, 1);
        // Zero seconds for others to leave: with anyone attached, the engine refuses the shutdown
        // instead of waiting.
        if (tag == isc_spb_prp_shutdown_mode)
            spb->insertInt(st, isc_spb_prp_attachments_shutdown, 0);
        // The engine refuses at once what it cannot do; a change it accepts is made by the time
        // its output ends.
        service->start(st, spb->getBufferLength(st), spb->getBuffer(st));
        // Each query asks for one line of output. The reply starts with isc_info_svc_line and a
        // two-byte length, and a length of 0 marks the end. The loop stops after at most 1000
        // queries.
        const unsigned char items[] = {isc_info_svc_line};
        unsigned char out[512];
        for (int lines = 0; lines < 1000; ++lines) {
            service->query(st, 0, nullptr, sizeof items, items, sizeof out, out);
            if (out[0] != isc_info_svc_line || isc_portable_integer(out + 1, 2) == 0)
                break;
        }
    });
}

} // namespace

DatabaseShutdown::DatabaseShutdown(const QString& host, const QString& file, const QString& user,
                                   const QString& password)
    : host_(host), file_(file), user_(user), password_(password) {
    ChangeMode(host_, file_, user_, password_, isc_spb_prp_shutdown_mode, isc_spb_prp_sm_full);
}

DatabaseShutdown::~DatabaseShutdown() {
    if (ended_)
        return;
    try {
        end();
    } catch (const DbError&) {
        // The file stays shut down; an administrator brings it online.
    }
}

bool DatabaseShutdown::holds() const {
    Database probe;
    try {
        // The connection string is built the way Database expects, so a local host falls back to
        // the embedded engine; the probe detaches when it leaves scope.
        probe.connect(host_.isEmpty() ? file_ : host_ + QLatin1Char(':') + file_, user_, password_);
    } catch (const DbError& e) {
        // Only a shutdown refusal counts; a wrong password or an unreachable server also gives
        // false.
        return e.isShutDown();
    }
    return false;
}

void DatabaseShutdown::end() {
    try {
        ChangeMode(host_, file_, user_, password_, isc_spb_prp_online_mode, isc_spb_prp_sm_normal);
    } catch (const DbError& e) {
        // Someone brought it online already.
        if (!e.hasCode(isc_bad_shutdown_mode))
            throw;
    }
    // ended_ is set only after a success or an already-online file, so after a failed end() the
    // destructor tries once more.
    ended_ = true;
}
