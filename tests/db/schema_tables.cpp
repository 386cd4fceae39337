/*
 * Describes the shop tables the database tests expect, and reads the RDB$ system tables so the
 * live database can be compared with that description. Each kTables entry gives a table name, the
 * number of write-procedure arguments after the identifier, the columns after ID as
 * space-separated NAME:KIND tokens, and whether an upgrade script creates the table. ReadColumns,
 * UserTables, UserProcedures and ProcedureInputs each run one catalogue query, binding a name to
 * :Name_param1 where they take one, and trim the blank-padded names the catalogue returns.
 * ProcedureCall builds the positional call whose placeholders match those procedure inputs.
 */
#include "schema_tables.h"

#include "core/db/query.h"

// In every entry the argument count equals the number of column tokens, one argument per column
// after ID. For example, "ZCODE:T200" is a text column of 200 characters, while a bare "T" fixes
// no length. Four entries, TRASHOD, KORZINA, LGROUPS2 and SPRV, are marked as made by upgrade
// scripts.
const std::vector<TableLayout> kTables = {
    {"MAINLIST", 22,
     "ZCODE:T200 ZNAME:T300 ZANALOGI:T500 ZAUTO:T300 ZBRAND:T200 ZPOSTAVKA:T200 ZDATE:D "
     "ZCOUNT:N ZZAKCENA:N ZPRODCENA:N ZSUMA:N ZODOPLATI:T10 ZPRIMECHANIE:T300 "
     "ZPHOTOS:T10 ZNAMEPHOTOS:T500 ZNUMNKL:T100 ZSKLAD:T200 ZSHTRIHCODE:T50 PHOTO1:B "
     "PHOTO2:B PHOTO3:B PHOTO4:B",
     false},
    {"LIMITS", 6, "ZNAMES:T ZCODE:T ZBRAND:T ZAUTO:T MINLIMIT:N SKLAD:T", false},
    {"MOVES", 7, "ZDATE:D ZNAMES:T ZCODE:T ZCOUNT:N NSKLAD:T KSKLAD:T PRIMECHANIE:T", false},
    {"VOZVRATS", 11,
     "VDATE:D VCLIENT:T ZNAMES:T ZBRAND:T ZCODE:T PRICHINA:T ZCOUNT:N ZPRODCENA:N "
     "SUMA:N ODOPLATI:T SKLAD:T",
     false},
    {"TRASHOD", 15,
     "ZNAMES:T ZBRAND:T ZCODE:T ZANALOGI:T ZAUTO:T ZCOUNT:N ZAKCENA:N PRODCENA:N "
     "ZSUMMA:N EDOPLATI:T SCODE:T RDATA:D MASTER:T PRIMECHANIE:T ZSKLAD:T",
     true},
    {"PRIHOD", 16,
     "NUMNKL:T ZCODE:T ZNAMES:T ZAUTO:T ZBRAND:T ZPOSTAVKA:T ZDATE:D ZCOUNT:N "
     "ZZAKCENA:N ZPRODCENA:N ZSUMA:N ZODOPLATI:T PRIMECHANIE:T ANALOGI:T SKLAD:T "
     "FORMA:T",
     false},
    {"SALES", 17,
     "ZDATE:D ZNAMES:T300 ZCODE:T200 ZBRAND:T200 ZCOUNT:N ZZAKCENA:N ZPRODCENA:N "
     "ZSUMA:N ZODOPLATI:T10 CLIENT:T300 FORMA:T100 PRODAVEC:T300 SKLAD:T100 DOLG:N "
     "PCENA:N RENT:T10 PRIMECHANIE:T300",
     false},
    {"KORZINA", 17,
     "ZCODE:T ZNAMES:T ZBRAND:T ZCOUNT:N ZAKCENA:N PRODCENA:N PRODSUMMA:N SKLAD:T "
     "SCODE:T CLIENT:T OPLATA:T PRODAVEC:T ZDATE:D DOLG:N PRIMECHANIE:T SID:T "
     "WORKSTATION:T",
     true},
    {"ZAKAZ", 17,
     "ZCODE:T ZPOSTAVKA:T ZBRAND:T ZNAMES:T ZAUTO:T ANALOGI:T ZCOUNT:N ZAMCOUNT:N "
     "ZAKCENA:N PRODCENA:N SUMA:N ODOPLATI:T ZDATE:D ZAMOVNIK:T PHONE:T PSUMA:N "
     "ZPDATE:D",
     false},
    {"DOLGI", 4, "STANOPLATI:T ZPOSTAVKA:T DOLG:N ODOPLATI:T", false},
    {"LISTNAKLADNI", 26,
     "NUMNKL:T NKLDATE:D ZPOSTAVKA:T PURADRES:T PBANK:T PSWIFT:T PREGNUMBER:T "
     "PRAHUNOK:T OTRIMUVACH:T OURADRES:T OBANK:T OSWIFT:T OREGNUMBER:T ORAHUNOK:T "
     "STROK:T OPIS:T PEREVIZNUK:T DRIVER:T ALLSUMA:N PSUMA:T ZCODE:T ZNAMES:T ODVIM:T "
     "COUNTS:N ZPRICE:N SUMA:N",
     false},
    {"NKLVOZVRAT", 12,
     "NUMNKL:T NKLDATE:D VIDPRAVNIK:T OTRIMUVACH:T UMOVASALES:T NUMROW:N ZNAMES:T "
     "ZCODE:T ODVUM:T ZCOUNT:N CENA:N SUMA:N",
     false},
    {"LISTRAHUNKI", 13,
     "NUMRNK:T DATERNK:D OTRIMUVACH:T PLATNIK:T ZPOSTAVKA:T DATESPLATA:D NUMROW:N "
     "ZNAMES:T ZCODE:T ODVUM:T ZCOUNT:N CENA:N SUMA:N",
     false},
    {"CHECKS", 17,
     "NUMCHECK:T DATECHECK:D PRODAVEC:T ADRESS:T PHONE:T VIDPUSTIV:T UMOVA1:T UMOVA2:T "
     "UMOVA3:T UMOVA4:T NUMROW:N ZNAMES:T ZCODE:T ODVUM:T ZCOUNT:N CENA:N SUMA:N",
     false},
    {"LISTORDERS", 6, "NUMORDER:T DATEORDER:D CLIENTORDER:T PRINJATO:T PIDSTAVA:T SUMA:N", false},
    {"SKLADS", 5, "SKLAD:T ADRESS:T MANAGER:T CONTACTS:T PRIMECHANIE:T", false},
    {"CLIENTS", 16,
     "CLIENT:T FIRMA:T POSADA:T ADRESS:T AUTONAMES:T MOBPHONE1:T MOBPHONE2:T ROBPHONE:T "
     "DOMPHONE:T DISKONTKA:T SITE:T EMAIL:T PRIMECHANIE:T SKYPEICQ:T SKIDKA:N "
     "CODECLIENTA:T",
     false},
    {"POSTAVKA", 12,
     "ZPOSTAVKA:T ADRESS:T MOBPHONE1:T MOBPHONE2:T ROBPHONE:T FAKS:T SITE:T SKYPEICQ:T "
     "EMAIL:T ZNIGKA:N REKVIZITI:T ODOPLATI:T",
     false},
    {"PRODAVCI", 7, "PRODAVEC:T ADRESS:T MOBPHONE:T DOMPHONE:T SKYPEICQ:T EMAIL:T PRIMECHANIE:T",
     false},
    {"KURS", 2, "DOLLAR:N EURO:N", false},
    {"RASHODI", 5, "ZDATE:D STATTJA:T ZSUMA:N ODOPLATI:T PRIMECHANIE:T", false},
    {"STATTI", 1, "STATTJA:T", false},
    {"BRAND", 1, "ZBRAND:T", false},
    {"AUTOLIST", 1, "AUTONAMES:T", false},
    {"DOVNAMES", 1, "ZNAMES:T", false},
    {"FORMIOPLATI", 1, "FORMA:T", false},
    {"MAINCATEGORY", 1, "MAINCTG:T", false},
    {"CATEGORY", 2, "ZNAMES:T ZCATEGORY:T", false},
    {"LGROUPS2", 3, "ZNAMES:T ZGROUP:T ZSUBGROUP:T", true},
    {"SPRV", 4, "ZNAME:T ZBRAND:T ZCODE:T ANALOGI:T", true},
    {"NACINKANAMES", 2, "ZNAMES:T NACINKA:N", false},
    {"NACINKABRAND", 2, "ZBRAND:T NACINKA:N", false},
    {"NACINKAZAKCENA", 2, "ZAKCENA:N NACINKA:N", false},
};

// Joins each column of the relation to its field source in RDB$FIELDS, which is where type, scale,
// precision, length and subtype are kept. An unknown table yields an empty vector.
std::vector<CatalogueColumn> ReadColumns(Database& db, const QString& table) {
    // Ordering by RDB$FIELD_POSITION is what lets callers check columns positionally, with ID
    // expected at index 0.
    Query q(db, "select f.RDB$FIELD_NAME as NAME, f.RDB$FIELD_POSITION as POS, "
                "t.RDB$FIELD_TYPE as FTYPE, t.RDB$FIELD_SCALE as FSCALE, "
                "t.RDB$FIELD_PRECISION as FPRECISION, t.RDB$CHARACTER_LENGTH as CLENGTH, "
                "t.RDB$FIELD_SUB_TYPE as SUBTYPE, f.RDB$NULL_FLAG as NOTNULL "
                "from RDB$RELATION_FIELDS f join RDB$FIELDS t on t.RDB$FIELD_NAME = "
                "f.RDB$FIELD_SOURCE where f.RDB$RELATION_NAME = :Name_param1 "
                "order by f.RDB$FIELD_POSITION");
    q.setParam("Name_param1", table);
    std::vector<CatalogueColumn> columns;
    for (const Row& r : q.fetchAll()) {
        CatalogueColumn c;
        // Catalogue names are fixed-width CHAR and come back padded with blanks, so they must be
        // trimmed before they are compared with the layout names.
        c.name = r["NAME"].toText().trimmed();
        c.position = int(r["POS"].toInt());
        c.fieldType = int(r["FTYPE"].toInt());
        c.scale = int(r["FSCALE"].toInt());
        c.precision = int(r["FPRECISION"].toInt());
        c.charLength = int(r["CLENGTH"].toInt());
        c.subType = int(r["SUBTYPE"].toInt());
        // Only a flag of exactly 1 counts as NOT NULL; any other value leaves the column nullable.
        c.notNull = r["NOTNULL"].toInt() == 1;
        columns.push_back(c);
    }
    return columns;
}

namespace {

// Returns the first column of each row, trimmed. The default argument is a null QString, so
// queries without a :Name_param1 placeholder get no binding. An empty but non-null string would
// still be bound.
QStringList Names(Database& db, const QString& sql, const QString& param = {}) {
    Query q(db, sql);
    // Binding is skipped for the two parameterless catalogue queries; setting a parameter the
    // statement lacks could fail.
    if (!param.isNull())
        q.setParam("Name_param1", param);
    QStringList names;
    for (const Row& r : q.fetchAll())
        names << r[0].toText().trimmed();
    return names;
}

} // namespace

// A system flag that is missing or 0 marks a user relation. Rows with view BLR are views, so they
// are left out.
QStringList UserTables(Database& db) {
    return Names(db, "select RDB$RELATION_NAME from RDB$RELATIONS where "
                     "coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null "
                     "order by RDB$RELATION_NAME");
}

// Packaged procedures are excluded, leaving only standalone ones such as the per-table write
// procedures.
QStringList UserProcedures(Database& db) {
    return Names(db, "select RDB$PROCEDURE_NAME from RDB$PROCEDURES where "
                     "coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$PACKAGE_NAME is null "
                     "order by RDB$PROCEDURE_NAME");
}

// RDB$PARAMETER_TYPE 0 selects input parameters. Ordering by parameter number puts the identifier
// first, so the result size is the argument count plus one.
QStringList ProcedureInputs(Database& db, const QString& procedure) {
    return Names(db,
                 "select RDB$PARAMETER_NAME from RDB$PROCEDURE_PARAMETERS where "
                 "RDB$PROCEDURE_NAME = :Name_param1 and RDB$PARAMETER_TYPE = 0 "
                 "and RDB$PACKAGE_NAME is null order by RDB$PARAMETER_NUMBER",
                 procedure);
}

// For example, ProcedureCall("PROCKURS", "-1", 2) gives "execute procedure
// PROCKURS(-1,:Name_param1,:Name_param2)", and params 0 gives "...PROCKURS(-1)". The id is pasted
// in as text, not bound.
QString ProcedureCall(const QString& procedure, const QString& id, int params) {
    QString sql = "execute procedure " + procedure + "(" + id;
    for (int i = 1; i <= params; ++i)
        sql += ",:Name_param" + QString::number(i);
    return sql + ")";
}
