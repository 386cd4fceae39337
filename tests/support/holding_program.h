/*
 * Starts isql-fb on the database file and holds it open as a second attached process until
 * destroyed. start succeeds only after the program answers a query.
 */
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A second program with the embedded engine that holds the file open: isql, answering once it
// has attached.
class HoldingProgram {
public:
    bool start(const QString& path) {
        const QString isql = QStandardPaths::findExecutable("isql-fb");
        // false at once when no isql-fb is found on the PATH.
        if (isql.isEmpty())
            return false;
        process_.start(isql, {"-q", "-user", "SYSDBA", path});
        if (!process_.waitForStarted(5000))
            return false;
        // The reply can only come once the attachment is made, so seeing it proves the file is
        // held.
        process_.write("select 'attached' from rdb$database;\n");
        QByteArray out;
        // Up to 100 waits of 100 ms, about ten seconds; output is accumulated because the word can
        // arrive split across reads.
        for (int i = 0; i < 100 && !out.contains("attached"); ++i) {
            process_.waitForReadyRead(100);
            out += process_.readAll();
        }
        return out.contains("attached");
    }
    ~HoldingProgram() {
        if (process_.state() == QProcess::NotRunning)
            return;
        // Quits politely and closes its input; kills it if it has not ended within five seconds.
        process_.write("quit;\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }

private:
    QProcess process_;
};
