/*
 * A table of cases checks the start-up warnings. Each case inserts rows, writes only those warning
 * keys that are non-null, connects, and lists the warning texts it expects in order before
 * ShowStartupWarnings runs. A separate test breaks the debt check and expects its error to come
 * first, with the zero-stock check still running after it.
 */
#include "core/startup/startup_steps.h"
#include "message_recorder.h"
#include "startup_fixture.h"

#include <vector>

// The start-up warnings: each only when its key is exactly "1" and only when its check finds
// something.

namespace {

// FORMA 'долг' counts as a client debt; the cash sale is the same table with nothing to report.
const char* const Debt = "insert into SALES (ID, FORMA) values (1, 'долг')";
const char* const CashSale = "insert into SALES (ID, FORMA) values (2, 'Наличные')";
const char* const ZeroStock =
    "insert into MAINLIST (ID, ZCODE, ZSKLAD, ZCOUNT) values (1, 'A', 'Склад', 0)";
const char* const SomeStock =
    "insert into MAINLIST (ID, ZCODE, ZSKLAD, ZCOUNT) values (2, 'Bx', 'Главный склад', 3)";
// Code and warehouse differ in letter case from the goods row: still the same item.
const char* const LimitAbove =
    "insert into LIMITS (ID, ZCODE, SKLAD, MINLIMIT) values (1, 'bX', 'главный склад', 5)";
// A limit of 3 against a stock of 3 is met; LimitAbove's 5 against the same 3 is broken.
const char* const LimitMet =
    "insert into LIMITS (ID, ZCODE, SKLAD, MINLIMIT) values (2, 'BX', 'Главный склад', 3)";
// The item does not exist, so its stock counts as 0: a limit of 1 is broken, and the zero limit
// below is not.
const char* const LimitOfMissingItem =
    "insert into LIMITS (ID, ZCODE, SKLAD, MINLIMIT) values (3, 'NONE', 'Главный склад', 1)";
const char* const ZeroLimitOfMissingItem =
    "insert into LIMITS (ID, ZCODE, SKLAD, MINLIMIT) values (4, 'NONE', 'Главный склад', 0)";

const char* const DebtsText = "Обнаружены задолженности клиентов!";
const char* const ZeroText = "Обнаружены нулевые остатки!";
const char* const LimitsText = "Обнаружены нарушенные лимиты!";

// The three key fields hold the raw text written for WarningDolgi, WarningOstatok and
// WarningLimits. The data field holds SQL run before connecting, and shown holds the expected
// warning texts in order, where empty means no warning.
struct WarningCase {
    const char* name;
    const char* dolgi; // nullptr: key absent
    const char* ostatok;
    const char* limits;
    std::vector<const char*> data;
    std::vector<const char*> shown;
};

// Gives gtest the case name instead of a byte dump when it prints a parameter.
void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.name;
}

// "OnlyExactlyOneCounts" shows that values such as "true", "да" or "11" leave a warning off even
// when its data would trigger it.
const std::vector<WarningCase> WarningCases = {
    {"KeysAbsentShowNothing", nullptr, nullptr, nullptr, {Debt, ZeroStock, LimitAbove}, {}},
    {"KeysOffShowNothing", "0", "0", "0", {Debt, ZeroStock, LimitAbove}, {}},
    {"OnlyExactlyOneCounts", "true", "да", "11", {Debt, ZeroStock, LimitAbove}, {}},
    {"KeysOnNothingFound", "1", "1", "1", {CashSale, SomeStock, LimitMet}, {}},
    {"Debts", "1", nullptr, nullptr, {CashSale, Debt}, {DebtsText}},
    {"ZeroStock", nullptr, "1", nullptr, {SomeStock, ZeroStock}, {ZeroText}},
    {"LimitBrokenWhateverTheLetterCase",
     nullptr,
     nullptr,
     "1",
     {SomeStock, LimitAbove},
     {LimitsText}},
    {"LimitMet", nullptr, nullptr, "1", {SomeStock, LimitMet}, {}},
    {"MissingItemCountsAsNoStock", nullptr, nullptr, "1", {LimitOfMissingItem}, {LimitsText}},
    {"ZeroLimitOfMissingItem", nullptr, nullptr, "1", {ZeroLimitOfMissingItem}, {}},
    {"SeveralBrokenLimitsShowOnce",
     nullptr,
     nullptr,
     "1",
     {SomeStock, LimitMet, LimitAbove, LimitOfMissingItem},
     {LimitsText}},
    {"AllThreeInOrder",
     "1",
     "1",
     "1",
     {LimitAbove, SomeStock, ZeroStock, Debt},
     {DebtsText, ZeroText, LimitsText}},
};

class StartupWarnings : public WorkFolderTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(StartupWarnings, ShowOnlyWhenSetAndFound) {
    const WarningCase& c = GetParam();
    for (const char* sql : c.data)
        exec(QString::fromUtf8(sql));
    if (c.dolgi)
        config({{"WarningDolgi", c.dolgi}});
    if (c.ostatok)
        config({{"WarningOstatok", c.ostatok}});
    if (c.limits)
        config({{"WarningLimits", c.limits}});
    // Connects only after the rows and keys are in place, so the checks read them.
    dm.Connect(databaseFile());

    MessageRecorder rec;
    // Expectations are registered before the call, one per listed text, in the order given.
    for (const char* text : c.shown)
        rec.expectWarning("Внимание!", QString::fromUtf8(text));
    ShowStartupWarnings(dm.IBDatabase1);
}

// Each instantiated test is named after its case.
INSTANTIATE_TEST_SUITE_P(Startup, StartupWarnings, ::testing::ValuesIn(WarningCases),
                         [](const auto& info) { return std::string(info.param.name); });

using StartupWarningFailure = WorkFolderTest;

TEST_F(StartupWarningFailure, IsShownAndTheOtherChecksRun) {
    // The procedure is dropped together with its SALES table, so the debt check fails with an
    // engine error.
    exec("drop procedure PROCSALES");
    exec("drop table SALES");
    exec(ZeroStock);
    config({{"WarningDolgi", "1"}, {"WarningOstatok", "1"}});
    dm.Connect(databaseFile());
    MessageRecorder rec;
    // The error comes first, and the zero-stock warning after it shows that the later checks still
    // ran.
    rec.expectError("Ошибка запуска");
    rec.expectWarning("Внимание!", ZeroText);
    ShowStartupWarnings(dm.IBDatabase1);
    EXPECT_TRUE(rec.messages().front().text.contains("SALES"))
        << rec.messages().front().text.toStdString();
}

} // namespace
