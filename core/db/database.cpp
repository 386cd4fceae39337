#include "database.h"

#include "fb_internal.h"
#include "query.h"

#include <QThread>
#include <ibase.h>
#include <utility>

using namespace Firebird;

namespace {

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
    IAttachment* a = nullptr;
    try {
        a = Attach(connectionString, user_, password_, connectTimeout_);
    } catch (const DbError& e) {
        const QString localPath = fbi::localServerPath(connectionString);
        if (localPath.isEmpty() || !fbi::noServerAnswers(e))
            throw;
        a = Attach(localPath, user_, password_, connectTimeout_);
        embeddedFallback_ = true;
    }
    {
        const std::lock_guard<std::mutex> lock(handleMutex_);
        attachment_ = a;
    }
    alive_ = std::make_shared<const int>(0);
    lost_ = false;
}

IAttachment* Database::takeAttachment() noexcept {
    const std::lock_guard<std::mutex> lock(handleMutex_);
    return std::exchange(attachment_, nullptr);
}

bool Database::cancelOperation() noexcept {
    IAttachment* a = nullptr;
    {
        const std::lock_guard<std::mutex> lock(handleMutex_);
        a = attachment_;
        if (!a)
            return false;
        // The owner may detach or let the attachment go meanwhile: this reference keeps the
        // handle alive for the call, which the engine then refuses.
        a->addRef();
    }
    fbi::Releaser<IAttachment> release{a};
    try {
        fbi::call([&](ThrowStatusWrapper* st) { a->cancelOperation(st, fb_cancel_raise); });
    } catch (...) {
        return false; // nothing to cancel
    }
    return true;
}

void Database::disconnect() {
    lost_ = false;
    IAttachment* a = takeAttachment();
    if (!a)
        return;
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
    IAttachment* a = takeAttachment();
    alive_.reset();
    lost_ = true;
    a->release();
}

void Database::execute(const QString& sql, const Params& params) {
    Query q(*this, sql);
    q.setParams(params);
    q.execute();
}
