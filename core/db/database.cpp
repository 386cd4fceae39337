#include "database.h"

#include "fb_internal.h"
#include "query.h"

#include <iberror.h>

using namespace Firebird;

namespace fbi {

IMaster* master() {
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util() {
    static IUtil* u = master()->getUtilInterface();
    return u;
}

DbError toDbError(IStatus* status) {
    char buffer[4096];
    util()->formatStatus(buffer, sizeof buffer, status);
    long code = 0;
    const intptr_t* errors = status->getErrors();
    if (errors && errors[0] == isc_arg_gds)
        code = static_cast<long>(errors[1]);
    QString text = QString::fromUtf8(buffer).trimmed();
    return DbError(text, code);
}

} // namespace fbi

namespace {

// "localhost:path" with no port: a local server, or the embedded engine when none answers.
bool isPlainLocalhost(const QString& s) {
    return s.startsWith(QLatin1String("localhost:"), Qt::CaseInsensitive) && s.size() > 10;
}

bool isNetworkFailure(long code) {
    switch (code) {
    case isc_network_error:
    case isc_net_connect_err:
    case isc_net_connect_listen_err:
    case isc_net_read_err:
    case isc_conn_lost:
        return true;
    default:
        return false;
    }
}

IAttachment* attach(const QString& target, const QString& user, const QString& password) {
    return fbi::call([&](ThrowStatusWrapper* st) {
        IXpbBuilder* dpb = fbi::util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
        struct Dispose {
            IXpbBuilder* b;
            ~Dispose() { b->dispose(); }
        } dispose{dpb};
        dpb->insertString(st, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertString(st, isc_dpb_password, password.toUtf8().constData());
        dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertTag(st, isc_dpb_utf8_filename);
        IProvider* provider = fbi::master()->getDispatcher();
        struct Release {
            IProvider* p;
            ~Release() { p->release(); }
        } release{provider};
        return provider->attachDatabase(st, target.toUtf8().constData(), dpb->getBufferLength(st),
                                        dpb->getBuffer(st));
    });
}

} // namespace

Database::Database() = default;

Database::~Database() {
    try {
        disconnect();
    } catch (const DbError&) {
        // Nothing more can be done with a connection that fails to close while going away.
    }
}

IMaster* Database::master() {
    return fbi::master();
}

void Database::connect(const QString& connectionString, const QString& user,
                       const QString& password) {
    disconnect();
    connectionString_ = connectionString;
    embeddedFallback_ = false;
    try {
        attachment_ = attach(connectionString, user, password);
    } catch (const DbError& e) {
        if (!isPlainLocalhost(connectionString) || !isNetworkFailure(e.code()))
            throw;
        attachment_ = attach(connectionString.mid(10), user, password);
        embeddedFallback_ = true;
    }
    alive_ = std::make_shared<const int>(0);
}

void Database::disconnect() {
    if (!attachment_)
        return;
    IAttachment* a = attachment_;
    attachment_ = nullptr;
    alive_.reset();
    try {
        fbi::call([&](ThrowStatusWrapper* st) { a->detach(st); });
    } catch (const DbError&) {
        // A detach that fails (open transactions of a lost connection) still lets go of it.
        a->release();
        throw;
    }
}

bool Database::isConnected() const {
    return attachment_ != nullptr;
}

IAttachment* Database::attachment() const {
    if (!attachment_)
        throw DbError(QStringLiteral("Нет соединения с базой данных"));
    return attachment_;
}

void Database::execute(const QString& sql, const Params& params) {
    Query q(*this, sql);
    q.setParams(params);
    q.execute();
}
