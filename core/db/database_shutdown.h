#pragma once

#include <QString>

// A database file shut down completely by the engine that serves it, through that engine's
// services API: while it holds, no attachment gets in (an administrator's neither), and a
// workstation that tries is refused with DbError::isShutDown(). The restore of an archive holds
// one over the whole replacement of the file, so that nobody goes on working in the file that
// is put aside.
//
// `host` names the engine as a connection string does: "" for the embedded engine of this
// process, "server" or "server/port" for a server. "localhost" or "127.0.0.1" without a port
// falls back to the embedded engine when no server answers, as Database does.
class DatabaseShutdown {
public:
    // Shuts the database down. Nobody is thrown out or waited for: while anyone is attached
    // (this process's own connections included) it is refused with DbError::isInUse(), and the
    // database stays as it was. Other failures throw DbError as well.
    DatabaseShutdown(const QString& host, const QString& file, const QString& user,
                     const QString& password);
    // Brings the file back online unless end() did; a failure is let go.
    ~DatabaseShutdown();
    DatabaseShutdown(const DatabaseShutdown&) = delete;
    DatabaseShutdown& operator=(const DatabaseShutdown&) = delete;

    // Asks the engine itself: an attachment to the file is refused as shut down. False when it
    // gets in (someone brought the database online meanwhile; the probe leaves at once) or the
    // engine cannot be asked.
    bool holds() const;
    // The file was renamed: it is brought online under its new name.
    void moved(const QString& file) { file_ = file; }
    // Brings the file online now (a file already online counts as done). Throws DbError.
    void end();

private:
    QString host_;
    QString file_;
    QString user_;
    QString password_;
    bool ended_ = false;
};
