#include "database.h"

#include "fb_internal.h"
#include "query.h"

#include <QThread>
#include <ibase.h>

using namespace Firebird;

namespace {

// "localhost:path" or "127.0.0.1:path" with no port: a local server, or the embedded engine on
// the same path when none answers. Returns the path, or nothing for any other string.
QString LocalServerPath(const QString& s) {
    for (QLatin1String prefix : {QLatin1String("localhost:"), QLatin1String("127.0.0.1:")}) {
        if (s.startsWith(prefix, Qt::CaseInsensitive) && s.size() > prefix.size())
            return s.mid(prefix.size());
    }
    return {};
}

// No server listens: the only failure that lets the embedded engine stand in. A server that
// answers and refuses (a missing file, a wrong password) is an answer.
bool NoServerAnswers(const DbError& e) {
    return e.hasCode(isc_network_error) || e.hasCode(isc_net_connect_err) ||
           e.hasCode(isc_net_connect_listen_err) || e.hasCode(isc_net_read_err) ||
           e.hasCode(isc_conn_lost);
}

IAttachment* Attach(const QString& target, const QString& user, const QString& password,
                    int connectTimeout) {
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
        if (connectTimeout > 0)
            dpb->insertInt(st, isc_dpb_connect_timeout, connectTimeout);
        IProvider* provider = fbi::master()->getDispatcher();
        fbi::Releaser<IProvider> release{provider};
        return provider->attachDatabase(st, target.toUtf8().constData(), dpb->getBufferLength(st),
                                        dpb->getBuffer(st));
    });
}

} // namespace

Database::Database() : thread_(QThread::currentThread()) {}

Database::~Database() {
    dropAttachment();
}

IMaster* Database::master() {
    return fbi::master();
}

void Database::assertOwnThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread_, "Database",
               "used from another thread than the one that created it");
}

void Database::connect(const QString& connectionString, const QString& user,
                       const QString& password) {
    assertOwnThread();
    // The caller wants the new connection: an old one that fails to close (open transactions,
    // a broken network) must not stand in its way, nor lend its failure to the new attach.
    dropAttachment();
    connectionString_ = connectionString;
    user_ = user;
    password_ = password;
    attachTo(connectionString);
}

void Database::attachTo(const QString& connectionString) {
    embeddedFallback_ = false;
    try {
        attachment_ = Attach(connectionString, user_, password_, connectTimeout_);
    } catch (const DbError& e) {
        const QString localPath = LocalServerPath(connectionString);
        if (localPath.isEmpty() || !NoServerAnswers(e))
            throw;
        attachment_ = Attach(localPath, user_, password_, connectTimeout_);
        embeddedFallback_ = true;
    }
    alive_ = std::make_shared<const int>(0);
    lost_ = false;
}

bool Database::cancelOperation() noexcept {
    IAttachment* a = attachment_;
    if (!a)
        return false;
    try {
        fbi::call([&](ThrowStatusWrapper* st) { a->cancelOperation(st, fb_cancel_raise); });
    } catch (...) {
        return false; // nothing to cancel
    }
    return true;
}

void Database::disconnect() {
    lost_ = false;
    if (!attachment_)
        return;
    IAttachment* a = attachment_;
    attachment_ = nullptr;
    alive_.reset();
    try {
        fbi::call([&](ThrowStatusWrapper* st) { a->detach(st); });
    } catch (const DbError&) {
        // Open transactions, or a connection already broken: releasing the last reference
        // frees the attachment and rolls its transactions back.
        a->release();
        throw;
    }
}

void Database::dropAttachment() noexcept {
    try {
        disconnect();
    } catch (const DbError&) {
        // Let go of already; nothing more can be done with it.
    }
}

bool Database::isConnected() const {
    return attachment_ != nullptr || lost_;
}

IAttachment* Database::attachment() {
    assertOwnThread();
    if (!attachment_ && lost_)
        attachTo(connectionString_);
    if (!attachment_)
        throw DbError(QStringLiteral("Нет соединения с базой данных"));
    return attachment_;
}

void Database::noteFailure(const DbError& error, const std::weak_ptr<const int>& attachmentToken) {
    const bool current = alive_ && !attachmentToken.owner_before(alive_) &&
                         !std::weak_ptr<const int>(alive_).owner_before(attachmentToken);
    if (!error.isConnectionLost() || !attachment_ || !current)
        return;
    // Detaching would ask a server that is gone (or frozen) for an answer; releasing lets go
    // of the handle. Whatever was made over the attachment sees its alive token expire.
    IAttachment* a = attachment_;
    attachment_ = nullptr;
    alive_.reset();
    lost_ = true;
    a->release();
}

void Database::execute(const QString& sql, const Params& params) {
    Query q(*this, sql);
    q.setParams(params);
    q.execute();
}
