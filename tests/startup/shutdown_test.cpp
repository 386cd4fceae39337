/*
 * Tests RunShutdown, which asks the exit question, saves the basket lines from the startup hook
 * into KORZINA under this computer's name, and closes the connection. It also zips the database
 * into Archive when AutoArchive is "1" and NetMode is "Server". The Shutdown fixture connects
 * `dm`, marks the session connected, stores an 'OLD' basket row and installs a hook returning one
 * 'NEW' line. 'NEW' in place of 'OLD' therefore shows that a save happened. The clock is pinned so
 * the archive's file name is known. RunShutdown returns true when the program is to end and false
 * when the clerk stays. Every message must be declared to the MessageRecorder beforehand.
 */
#include "core/base/archive.h"
#include "core/base/clock.h"
#include "core/base/computer_name.h"
#include "message_recorder.h"
#include "startup_fixture.h"

#include <QFile>

// The exit command: the question, the saved basket, the closed connection and the archive copy a
// server workstation makes when set to.

namespace {

const QString ExitQuestion = "Завершить работу с программой?";

class Shutdown : public WorkFolderTest {
protected:
    // The base SetUp goes first because it makes the work folder current and copies the database
    // that `dm` connects to here.
    void SetUp() override {
        WorkFolderTest::SetUp();
        dm.Connect("localhost:" + databaseFile());
        Session::SetConnected(true);
        // The basket saved at the last exit.
        exec("insert into KORZINA (ID, ZCODE, WORKSTATION) values (gen_id(GEN_KORZINA_ID, 1), "
             "'OLD', :Name_param1)",
             {{"Name_param1", ComputerName()}});
        // Stands in for the basket window: whatever it returns is what gets saved.
        GetStartupHooks().basketLines = [] {
            BasketLine line;
            line.code = "NEW";
            line.count = 2;
            return std::vector<BasketLine>{line};
        };
    }
    // Reads through its own connection, ordered by generator ID, so the result shows exactly the
    // rows left after the shutdown.
    QStringList storedCodes() const {
        QStringList codes;
        for (const Row& r : select("select ZCODE from KORZINA order by ID"))
            codes << r["ZCODE"].toText();
        return codes;
    }
    // The relative path works only because the fixture made the work folder current.
    bool archived() const { return QFile::exists("Archive/31.12.2024.zip"); }

    ClockOverride clock{QDateTime(QDate(2024, 12, 31), QTime(20, 0))};
};

// Declining leaves the connection, the session and the stored basket untouched and makes no
// archive, even on a server set to archive.
TEST_F(Shutdown, NoKeepsEverything) {
    config({{"AutoArchive", "1"}, {"NetMode", "Server"}});
    MessageRecorder rec;
    rec.answer("Выход", ExitQuestion, false, MessageRecorder::Default::No);
    EXPECT_FALSE(RunShutdown(dm));
    EXPECT_TRUE(dm.Connected());
    EXPECT_TRUE(Session::Connected());
    EXPECT_EQ(storedCodes(), QStringList({"OLD"}));
    EXPECT_FALSE(archived());
}

struct ArchiveCase {
    const char* name;
    const char* autoArchive; // nullptr: key absent
    const char* netMode;
    bool archives;
};

void PrintTo(const ArchiveCase& c, std::ostream* os) {
    *os << c.name;
}

class ShutdownArchive : public Shutdown, public ::testing::WithParamInterface<ArchiveCase> {};

// Accepting always saves the basket and disconnects. Of the table's five combinations, only a
// Server with AutoArchive "1" archives.
TEST_P(ShutdownArchive, YesSavesTheBasketDisconnectsAndArchivesOnlyWhenSet) {
    const ArchiveCase& c = GetParam();
    // A null field writes nothing, so the key stays absent from config.ini.
    if (c.autoArchive)
        config({{"AutoArchive", c.autoArchive}});
    if (c.netMode)
        config({{"NetMode", c.netMode}});
    MessageRecorder rec;
    rec.answer("Выход", ExitQuestion, true, MessageRecorder::Default::No);
    EXPECT_TRUE(RunShutdown(dm));
    EXPECT_FALSE(dm.Connected());
    EXPECT_FALSE(Session::Connected());
    EXPECT_EQ(storedCodes(), QStringList({"NEW"}));
    EXPECT_EQ(archived(), c.archives);
    // The archive is made after the basket is saved, so the unpacked copy holds 'NEW'.
    if (c.archives) {
        // The copy is the file as the program left it, basket included.
        UnpackFile("Archive/31.12.2024.zip", "copy.fdb");
        Database copy;
        copy.connect(folder + "/copy.fdb");
        Query q(copy, "select ZCODE from KORZINA");
        const auto row = q.first();
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ((*row)["ZCODE"].toText(), "NEW");
    }
}

const ArchiveCase ArchiveCases[] = {
    {"ServerWithAutoArchive", "1", "Server", true},
    {"ClientWithAutoArchive", "1", "Client", false},
    {"ServerWithoutAutoArchive", "0", "Server", false},
    {"ServerAutoArchiveAbsent", nullptr, "Server", false},
    {"NoRoleWithAutoArchive", "1", nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(Shutdown, ShutdownArchive, ::testing::ValuesIn(ArchiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no basket window, this computer's stored rows are removed and nothing is written in their
// place.
TEST_F(Shutdown, WithoutBasketWindowTheStoredBasketIsEmptied) {
    GetStartupHooks().basketLines = nullptr;
    MessageRecorder rec;
    rec.answer("Выход", ExitQuestion, true);
    EXPECT_TRUE(RunShutdown(dm));
    EXPECT_TRUE(storedCodes().isEmpty());
}

class ShutdownSaveFailure : public Shutdown {
protected:
    void SetUp() override {
        Shutdown::SetUp();
        GetStartupHooks().basketLines = [] {
            BasketLine line;
            line.code = QString(201, 'X'); // longer than ZCODE holds
            return std::vector<BasketLine>{line};
        };
    }
};

// A failed save shows an error and then a second question. Answering No keeps the program running
// with its connection.
TEST_F(ShutdownSaveFailure, AsksBeforeLeavingWithoutTheBasket) {
    MessageRecorder rec;
    rec.answer("Выход", ExitQuestion, true);
    rec.expectError("Ошибка сохранения корзины");
    rec.answer("Выход",
               "Корзина не сохранена и будет потеряна.\n"
               "Всё равно завершить работу с программой?",
               false, MessageRecorder::Default::No);
    EXPECT_FALSE(RunShutdown(dm));
    EXPECT_TRUE(dm.Connected());
    // 'OLD' surviving shows that a failed save does not wipe the previously stored basket.
    EXPECT_EQ(storedCodes(), QStringList({"OLD"}));
}

// Insisting still disconnects and still archives, although the basket is lost.
TEST_F(ShutdownSaveFailure, LeavesWhenTheClerkInsists) {
    config({{"AutoArchive", "1"}, {"NetMode", "Server"}});
    MessageRecorder rec;
    rec.answer("Выход", ExitQuestion, true);
    rec.expectError("Ошибка сохранения корзины");
    rec.answer("Выход",
               "Корзина не сохранена и будет потеряна.\n"
               "Всё равно завершить работу с программой?",
               true);
    EXPECT_TRUE(RunShutdown(dm));
    EXPECT_FALSE(dm.Connected());
    EXPECT_EQ(storedCodes(), QStringList({"OLD"}));
    EXPECT_TRUE(archived());
}

// A file named Archive blocks the zip. The error is shown, but the exit completes and the basket
// was already saved.
TEST_F(Shutdown, FailedArchiveIsShown) {
    config({{"AutoArchive", "1"}, {"NetMode", "Server"}});
    QFile blocker("Archive"); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MessageRecorder rec;
    rec.answer("Выход", ExitQuestion, true);
    rec.expectError("Ошибка архивации");
    EXPECT_TRUE(RunShutdown(dm));
    EXPECT_FALSE(dm.Connected());
    EXPECT_EQ(storedCodes(), QStringList({"NEW"}));
}

// The session ends (logout, shutdown): nobody can answer, so nothing is asked or shown (the
// strict recorder fails on any message), yet the basket and the copy are made as at an exit.
TEST_F(Shutdown, SessionEndSavesWithoutAsking) {
    config({{"AutoArchive", "1"}, {"NetMode", "Server"}});
    MessageRecorder rec;
    // Without a kind, the exit question is asked, as in the tests above.
    EXPECT_TRUE(RunShutdown(dm, ShutdownKind::SessionEnd));
    EXPECT_FALSE(dm.Connected());
    EXPECT_EQ(storedCodes(), QStringList({"NEW"}));
    EXPECT_TRUE(archived());
}

// Both the basket save and the archive fail here, yet the session end still returns true and
// disconnects without showing any message.
TEST_F(ShutdownSaveFailure, SessionEndPassesOverWhatFails) {
    config({{"AutoArchive", "1"}, {"NetMode", "Server"}});
    QFile blocker("Archive"); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MessageRecorder rec;
    EXPECT_TRUE(RunShutdown(dm, ShutdownKind::SessionEnd));
    EXPECT_FALSE(dm.Connected());
    EXPECT_EQ(storedCodes(), QStringList({"OLD"}));
}

// Other workstations still at work: the copy is sound under the engine's backup mode, so the
// clerk is told, not asked; at the session's end nobody is told.
TEST_F(Shutdown, OtherWorkstationsAreNamedBeforeTheCopy) {
    config({{"AutoArchive", "1"}, {"NetMode", "Server"}});
    // Both kinds run on one fixture, so each round removes the previous zip and reconnects `dm`,
    // because the first round disconnects it.
    for (ShutdownKind kind : {ShutdownKind::Asked, ShutdownKind::SessionEnd}) {
        const bool asked = kind == ShutdownKind::Asked;
        SCOPED_TRACE(asked ? "Asked" : "SessionEnd");
        QFile::remove("Archive/31.12.2024.zip");
        if (!dm.Connected())
            dm.Connect("localhost:" + databaseFile());
        // Two extra connections make the count of 2 in the warning. They stay open through the
        // shutdown until the end of the iteration.
        Database second, third;
        second.connect(databaseFile());
        third.connect(databaseFile());
        MessageRecorder rec;
        if (asked) {
            rec.answer("Выход", ExitQuestion, true);
            rec.expectWarning("Внимание!",
                              "К базе данных подключены другие рабочие места (2).\n"
                              "Копия будет согласованной, но то, что они запишут после начала "
                              "копирования, в неё не попадёт.");
        }
        EXPECT_TRUE(RunShutdown(dm, kind));
        EXPECT_TRUE(archived());
        EXPECT_FALSE(dm.Connected());
        // No `.delta` file remains beside the database, so the engine's backup state ended after
        // the copy.
        EXPECT_FALSE(QFile::exists(databaseFile() + ".delta"));
    }
}

// The earlier file of the same name is replaced: the unpacked copy is as large as the database,
// not a few bytes of text.
TEST_F(Shutdown, SameDayArchiveOverwrites) {
    config({{"AutoArchive", "1"}, {"NetMode", "Server"}});
    ASSERT_TRUE(QDir().mkdir("Archive"));
    QFile earlier("Archive/31.12.2024.zip");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier copy");
    earlier.close();
    MessageRecorder rec;
    rec.answer("Выход", ExitQuestion, true);
    EXPECT_TRUE(RunShutdown(dm));
    UnpackFile("Archive/31.12.2024.zip", "copy.fdb");
    EXPECT_EQ(QFile("copy.fdb").size(), QFile(databaseFile()).size());
}

} // namespace
