/*
 * Gives each test its own copy of a prebuilt database template in a temporary folder, connects the
 * fixture's Database to it before the test and disconnects after. EndOtherAttachments opens a
 * second connection only to delete every other attachment through the monitoring table.
 */
#include "db_fixture.h"

#include <QFile>

QString CopyTemplateDatabase(const QString& folder, Template which) {
    const QString source = QStringLiteral(KORVEX_TEMPLATE_DIR) +
                           (which == Template::Schema ? "/schema.fdb" : "/upgraded.fdb");
    const QString target = folder + "/Korvex5.fdb";
    // QFile::copy does not overwrite an existing file, so a stale copy is removed first or the
    // copy would fail.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw std::runtime_error(
            ("no database template at " + source + " (run the tests through ctest, which makes it)")
                .toStdString());
    // Read and write for group and others as well as the owner, so a process running under another
    // user can open the copy.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    return target;
}

void DbTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    dbPath = CopyTemplateDatabase(dir.path(), databaseTemplate());
    db.connect(dbPath);
}

void DbTest::TearDown() {
    db.disconnect();
}

void EndOtherAttachments(const QString& connectionString) {
    Database admin;
    admin.connect(connectionString);
    // current_connection is this admin attachment, so every attachment but its own is deleted.
    admin.execute("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> current_connection");
    admin.disconnect();
}
