-- Tables, generators, write procedures and indexes of Korvex5.fdb.
--
-- The file holds no CREATE DATABASE: db/create_database.sh creates the database (page size 16384,
-- default character set UTF8, so upper() and CONTAINING fold Cyrillic as well as Latin) and then
-- reads this file. SPRV, KORZINA, TRASHOD and LGROUPS2 are not here: the upgrade scripts
-- sprv.sql, korzina.sql, TRASHOD.sql and LGROUPS.sql add them the first time the program starts.
--
-- Every table has ID as its key and a generator GEN_<table>_ID. Rows are written only through
-- PROC<table>: the first argument -1 inserts a row with the next generator value, an existing ID
-- rewrites every column of that row; the other arguments are the columns in table order. Nothing
-- relies on foreign keys: warehouses, clients, suppliers and sellers are stored by name.
--
-- Text keys are compared as upper(column) = :upper-cased value, so the lookups get expression
-- indexes on upper(column); period queries get plain indexes on their date columns. CONTAINING
-- never uses an index, so free-text search gets none.

-- =================================================================================================
-- Goods and stock
-- =================================================================================================

-- One row per goods item and warehouse: code, brand and warehouse compared upper-cased make
-- the item's identity. Only the product card carries pictures, so PROCMAINLIST keeps
-- PHOTO1..PHOTO4 on update when their arguments are NULL (every other write passes NULL); the
-- card clears a removed picture with an update of its own in the same transaction.
create table MAINLIST (
    ID           integer not null,
    ZCODE        varchar(200),
    ZNAME        varchar(300),
    ZANALOGI     varchar(500),
    ZAUTO        varchar(300),
    ZBRAND       varchar(200),
    ZPOSTAVKA    varchar(200),
    ZDATE        date,
    ZCOUNT       numeric(18,2),
    ZZAKCENA     numeric(18,2),
    ZPRODCENA    numeric(18,2),
    ZSUMA        numeric(18,2),
    ZODOPLATI    varchar(10),
    ZPRIMECHANIE varchar(300),
    ZPHOTOS      varchar(10),
    ZNAMEPHOTOS  varchar(500),
    ZNUMNKL      varchar(100),
    ZSKLAD       varchar(200),
    ZSHTRIHCODE  varchar(50),
    PHOTO1       blob sub_type 0,
    PHOTO2       blob sub_type 0,
    PHOTO3       blob sub_type 0,
    PHOTO4       blob sub_type 0,
    constraint PK_MAINLIST primary key (ID)
);

create sequence GEN_MAINLIST_ID;

create index IDX_MAINLIST_ZCODE_UP on MAINLIST computed by (upper(ZCODE));
create index IDX_MAINLIST_ZBRAND_UP on MAINLIST computed by (upper(ZBRAND));
create index IDX_MAINLIST_ZSKLAD_UP on MAINLIST computed by (upper(ZSKLAD));
create index IDX_MAINLIST_ZNAME_UP on MAINLIST computed by (upper(ZNAME));
create index IDX_MAINLIST_ZSHTRIHCODE_UP on MAINLIST computed by (upper(ZSHTRIHCODE));
create index IDX_MAINLIST_ZCODE on MAINLIST (ZCODE);
create index IDX_MAINLIST_ZNAME on MAINLIST (ZNAME);
-- The group tree walks its distinct keys (group as stored, then the upper-cased name; NULL marked
-- apart from the empty text) one index jump each instead of sorting every goods row. The program
-- adds it to an older database at start-up, with this very expression.
create index IDX_MAINLIST_TREE on MAINLIST computed by (iif(ZNAMEPHOTOS is null, 'N', 'G' || ZNAMEPHOTOS) || ascii_char(1) || iif(ZNAME is null, 'N', 'G' || upper(ZNAME)));
create index IDX_MAINLIST_ZSKLAD on MAINLIST (ZSKLAD);
-- A sort of many goods by a price or the stock shows its first screen by walking one of these
-- (ties by ID) instead of reading every goods row's key first. The program adds them to an older
-- database at start-up.
create index IDX_MAINLIST_ZPRODCENA on MAINLIST (ZPRODCENA, ID);
create index IDX_MAINLIST_ZZAKCENA on MAINLIST (ZZAKCENA, ID);
create index IDX_MAINLIST_ZCOUNT on MAINLIST (ZCOUNT, ID);

-- The keys stock operations hold while they look a goods item or a supplier up and add it when it
-- is missing: the key of a goods item (code, brand and warehouse) or of a supplier name is
-- inserted here, or locked when it is there, before the lookup, so a second workstation adding
-- the same item waits for the first and then finds its row instead of adding another. A key is
-- the SHA-256 (in hex) of the texts as the lookups compare them (upper-cased, blanks at the end
-- dropped), so long texts fit the index; texts sharing a key would only wait for each other.
-- The program adds this table to an older database at start-up.
create table STOCK_KEYS (ITEMKEY char(64) character set ASCII not null,
    constraint PK_STOCK_KEYS primary key (ITEMKEY));

-- Goods rows whose searched texts changed, with the transaction that changed them: each
-- workstation's search index reads what was logged since it last looked. Stock and price
-- changes are not logged. The program adds these to an older database at start-up.
create table MAINLIST_SEARCH_LOG (TX bigint not null, ID integer not null);
create index IDX_MAINLIST_SEARCH_LOG_TX on MAINLIST_SEARCH_LOG (TX);
-- Set anew whenever an archive is put in place of the database: the indexes then start over.
create sequence GEN_MAINLIST_SEARCH_EPOCH;
-- Rows of transactions below this one may have been deleted from the log (the start-up keeps
-- the log short); an index that last looked before it is rebuilt.
create sequence GEN_MAINLIST_SEARCH_PRUNED;

SET TERM ^ ;

create trigger MAINLIST_SEARCH_LOG_AIUD for MAINLIST active after insert or update or delete position 100 as
begin
  if (deleting) then
    insert into MAINLIST_SEARCH_LOG (TX, ID) values (current_transaction, old.ID);
  else if (inserting) then
    insert into MAINLIST_SEARCH_LOG (TX, ID) values (current_transaction, new.ID);
  else if (new.ID is distinct from old.ID or new.ZCODE is distinct from old.ZCODE or new.ZNAME is distinct from old.ZNAME or new.ZBRAND is distinct from old.ZBRAND or new.ZANALOGI is distinct from old.ZANALOGI or new.ZAUTO is distinct from old.ZAUTO or new.ZPRIMECHANIE is distinct from old.ZPRIMECHANIE or new.ZSHTRIHCODE is distinct from old.ZSHTRIHCODE) then begin
    insert into MAINLIST_SEARCH_LOG (TX, ID) values (current_transaction, new.ID);
    if (new.ID is distinct from old.ID) then
      insert into MAINLIST_SEARCH_LOG (TX, ID) values (current_transaction, old.ID);
  end
end^

SET TERM ; ^

SET TERM ^ ;

create procedure PROCMAINLIST (
    ID           integer,
    ZCODE        varchar(200),
    ZNAME        varchar(300),
    ZANALOGI     varchar(500),
    ZAUTO        varchar(300),
    ZBRAND       varchar(200),
    ZPOSTAVKA    varchar(200),
    ZDATE        date,
    ZCOUNT       numeric(18,2),
    ZZAKCENA     numeric(18,2),
    ZPRODCENA    numeric(18,2),
    ZSUMA        numeric(18,2),
    ZODOPLATI    varchar(10),
    ZPRIMECHANIE varchar(300),
    ZPHOTOS      varchar(10),
    ZNAMEPHOTOS  varchar(500),
    ZNUMNKL      varchar(100),
    ZSKLAD       varchar(200),
    ZSHTRIHCODE  varchar(50),
    PHOTO1       blob sub_type 0,
    PHOTO2       blob sub_type 0,
    PHOTO3       blob sub_type 0,
    PHOTO4       blob sub_type 0)
as
begin
    if (ID = -1) then
        insert into MAINLIST (ID, ZCODE, ZNAME, ZANALOGI, ZAUTO, ZBRAND, ZPOSTAVKA, ZDATE, ZCOUNT,
                              ZZAKCENA, ZPRODCENA, ZSUMA, ZODOPLATI, ZPRIMECHANIE, ZPHOTOS,
                              ZNAMEPHOTOS, ZNUMNKL, ZSKLAD, ZSHTRIHCODE, PHOTO1, PHOTO2, PHOTO3,
                              PHOTO4)
        values (gen_id(GEN_MAINLIST_ID, 1), :ZCODE, :ZNAME, :ZANALOGI, :ZAUTO, :ZBRAND, :ZPOSTAVKA,
                :ZDATE, :ZCOUNT, :ZZAKCENA, :ZPRODCENA, :ZSUMA, :ZODOPLATI, :ZPRIMECHANIE, :ZPHOTOS,
                :ZNAMEPHOTOS, :ZNUMNKL, :ZSKLAD, :ZSHTRIHCODE, :PHOTO1, :PHOTO2, :PHOTO3, :PHOTO4);
    else
        update MAINLIST
        set ZCODE = :ZCODE,
            ZNAME = :ZNAME,
            ZANALOGI = :ZANALOGI,
            ZAUTO = :ZAUTO,
            ZBRAND = :ZBRAND,
            ZPOSTAVKA = :ZPOSTAVKA,
            ZDATE = :ZDATE,
            ZCOUNT = :ZCOUNT,
            ZZAKCENA = :ZZAKCENA,
            ZPRODCENA = :ZPRODCENA,
            ZSUMA = :ZSUMA,
            ZODOPLATI = :ZODOPLATI,
            ZPRIMECHANIE = :ZPRIMECHANIE,
            ZPHOTOS = :ZPHOTOS,
            ZNAMEPHOTOS = :ZNAMEPHOTOS,
            ZNUMNKL = :ZNUMNKL,
            ZSKLAD = :ZSKLAD,
            ZSHTRIHCODE = :ZSHTRIHCODE,
            PHOTO1 = coalesce(:PHOTO1, PHOTO1),
            PHOTO2 = coalesce(:PHOTO2, PHOTO2),
            PHOTO3 = coalesce(:PHOTO3, PHOTO3),
            PHOTO4 = coalesce(:PHOTO4, PHOTO4)
        where ID = :ID;
end^

SET TERM ; ^

-- Minimum stock levels, checked at start-up.
create table LIMITS (
    ID       integer not null,
    ZNAMES   varchar(300),
    ZCODE    varchar(200),
    ZBRAND   varchar(200),
    ZAUTO    varchar(300),
    MINLIMIT numeric(18,2),
    SKLAD    varchar(200),
    constraint PK_LIMITS primary key (ID)
);

create sequence GEN_LIMITS_ID;

SET TERM ^ ;

create procedure PROCLIMITS (
    ID       integer,
    ZNAMES   varchar(300),
    ZCODE    varchar(200),
    ZBRAND   varchar(200),
    ZAUTO    varchar(300),
    MINLIMIT numeric(18,2),
    SKLAD    varchar(200))
as
begin
    if (ID = -1) then
        insert into LIMITS (ID, ZNAMES, ZCODE, ZBRAND, ZAUTO, MINLIMIT, SKLAD)
        values (gen_id(GEN_LIMITS_ID, 1), :ZNAMES, :ZCODE, :ZBRAND, :ZAUTO, :MINLIMIT, :SKLAD);
    else
        update LIMITS
        set ZNAMES = :ZNAMES,
            ZCODE = :ZCODE,
            ZBRAND = :ZBRAND,
            ZAUTO = :ZAUTO,
            MINLIMIT = :MINLIMIT,
            SKLAD = :SKLAD
        where ID = :ID;
end^

SET TERM ; ^

-- Moves of goods between warehouses: NSKLAD is the warehouse moved from, KSKLAD the one moved to.
create table MOVES (
    ID          integer not null,
    ZDATE       date,
    ZNAMES      varchar(300),
    ZCODE       varchar(200),
    ZCOUNT      numeric(18,2),
    NSKLAD      varchar(200),
    KSKLAD      varchar(200),
    PRIMECHANIE varchar(300),
    constraint PK_MOVES primary key (ID)
);

create sequence GEN_MOVES_ID;

create index IDX_MOVES_ZDATE on MOVES (ZDATE);

SET TERM ^ ;

create procedure PROCMOVES (
    ID          integer,
    ZDATE       date,
    ZNAMES      varchar(300),
    ZCODE       varchar(200),
    ZCOUNT      numeric(18,2),
    NSKLAD      varchar(200),
    KSKLAD      varchar(200),
    PRIMECHANIE varchar(300))
as
begin
    if (ID = -1) then
        insert into MOVES (ID, ZDATE, ZNAMES, ZCODE, ZCOUNT, NSKLAD, KSKLAD, PRIMECHANIE)
        values (gen_id(GEN_MOVES_ID, 1), :ZDATE, :ZNAMES, :ZCODE, :ZCOUNT, :NSKLAD, :KSKLAD,
                :PRIMECHANIE);
    else
        update MOVES
        set ZDATE = :ZDATE,
            ZNAMES = :ZNAMES,
            ZCODE = :ZCODE,
            ZCOUNT = :ZCOUNT,
            NSKLAD = :NSKLAD,
            KSKLAD = :KSKLAD,
            PRIMECHANIE = :PRIMECHANIE
        where ID = :ID;
end^

SET TERM ; ^

-- Sold goods returned to a warehouse.
create table VOZVRATS (
    ID        integer not null,
    VDATE     date,
    VCLIENT   varchar(300),
    ZNAMES    varchar(300),
    ZBRAND    varchar(200),
    ZCODE     varchar(200),
    PRICHINA  varchar(300),
    ZCOUNT    numeric(18,2),
    ZPRODCENA numeric(18,2),
    SUMA      numeric(18,2),
    ODOPLATI  varchar(10),
    SKLAD     varchar(200),
    constraint PK_VOZVRATS primary key (ID)
);

create sequence GEN_VOZVRATS_ID;

create index IDX_VOZVRATS_VDATE on VOZVRATS (VDATE);

SET TERM ^ ;

create procedure PROCVOZVRATS (
    ID        integer,
    VDATE     date,
    VCLIENT   varchar(300),
    ZNAMES    varchar(300),
    ZBRAND    varchar(200),
    ZCODE     varchar(200),
    PRICHINA  varchar(300),
    ZCOUNT    numeric(18,2),
    ZPRODCENA numeric(18,2),
    SUMA      numeric(18,2),
    ODOPLATI  varchar(10),
    SKLAD     varchar(200))
as
begin
    if (ID = -1) then
        insert into VOZVRATS (ID, VDATE, VCLIENT, ZNAMES, ZBRAND, ZCODE, PRICHINA, ZCOUNT,
                              ZPRODCENA, SUMA, ODOPLATI, SKLAD)
        values (gen_id(GEN_VOZVRATS_ID, 1), :VDATE, :VCLIENT, :ZNAMES, :ZBRAND, :ZCODE, :PRICHINA,
                :ZCOUNT, :ZPRODCENA, :SUMA, :ODOPLATI, :SKLAD);
    else
        update VOZVRATS
        set VDATE = :VDATE,
            VCLIENT = :VCLIENT,
            ZNAMES = :ZNAMES,
            ZBRAND = :ZBRAND,
            ZCODE = :ZCODE,
            PRICHINA = :PRICHINA,
            ZCOUNT = :ZCOUNT,
            ZPRODCENA = :ZPRODCENA,
            SUMA = :SUMA,
            ODOPLATI = :ODOPLATI,
            SKLAD = :SKLAD
        where ID = :ID;
end^

SET TERM ; ^

-- =================================================================================================
-- Receipts
-- =================================================================================================

-- Lines of incoming goods; the lines with equal supplier, currency, payment form, invoice
-- number and date make one incoming invoice.
create table PRIHOD (
    ID          integer not null,
    NUMNKL      varchar(100),
    ZCODE       varchar(200),
    ZNAMES      varchar(300),
    ZAUTO       varchar(300),
    ZBRAND      varchar(200),
    ZPOSTAVKA   varchar(200),
    ZDATE       date,
    ZCOUNT      numeric(18,2),
    ZZAKCENA    numeric(18,2),
    ZPRODCENA   numeric(18,2),
    ZSUMA       numeric(18,2),
    ZODOPLATI   varchar(10),
    PRIMECHANIE varchar(300),
    ANALOGI     varchar(500),
    SKLAD       varchar(200),
    FORMA       varchar(100),
    constraint PK_PRIHOD primary key (ID)
);

create sequence GEN_PRIHOD_ID;

create index IDX_PRIHOD_ZDATE on PRIHOD (ZDATE);
create index IDX_PRIHOD_ZCODE_UP on PRIHOD computed by (upper(ZCODE));
create index IDX_PRIHOD_ZNAMES_UP on PRIHOD computed by (upper(ZNAMES));

SET TERM ^ ;

create procedure PROCPRIHOD (
    ID          integer,
    NUMNKL      varchar(100),
    ZCODE       varchar(200),
    ZNAMES      varchar(300),
    ZAUTO       varchar(300),
    ZBRAND      varchar(200),
    ZPOSTAVKA   varchar(200),
    ZDATE       date,
    ZCOUNT      numeric(18,2),
    ZZAKCENA    numeric(18,2),
    ZPRODCENA   numeric(18,2),
    ZSUMA       numeric(18,2),
    ZODOPLATI   varchar(10),
    PRIMECHANIE varchar(300),
    ANALOGI     varchar(500),
    SKLAD       varchar(200),
    FORMA       varchar(100))
as
begin
    if (ID = -1) then
        insert into PRIHOD (ID, NUMNKL, ZCODE, ZNAMES, ZAUTO, ZBRAND, ZPOSTAVKA, ZDATE, ZCOUNT,
                            ZZAKCENA, ZPRODCENA, ZSUMA, ZODOPLATI, PRIMECHANIE, ANALOGI, SKLAD,
                            FORMA)
        values (gen_id(GEN_PRIHOD_ID, 1), :NUMNKL, :ZCODE, :ZNAMES, :ZAUTO, :ZBRAND, :ZPOSTAVKA,
                :ZDATE, :ZCOUNT, :ZZAKCENA, :ZPRODCENA, :ZSUMA, :ZODOPLATI, :PRIMECHANIE, :ANALOGI,
                :SKLAD, :FORMA);
    else
        update PRIHOD
        set NUMNKL = :NUMNKL,
            ZCODE = :ZCODE,
            ZNAMES = :ZNAMES,
            ZAUTO = :ZAUTO,
            ZBRAND = :ZBRAND,
            ZPOSTAVKA = :ZPOSTAVKA,
            ZDATE = :ZDATE,
            ZCOUNT = :ZCOUNT,
            ZZAKCENA = :ZZAKCENA,
            ZPRODCENA = :ZPRODCENA,
            ZSUMA = :ZSUMA,
            ZODOPLATI = :ZODOPLATI,
            PRIMECHANIE = :PRIMECHANIE,
            ANALOGI = :ANALOGI,
            SKLAD = :SKLAD,
            FORMA = :FORMA
        where ID = :ID;
end^

SET TERM ; ^

-- =================================================================================================
-- Sales
-- =================================================================================================

-- Sales journal, one row per goods line sold. FORMA "Долг" (any letter case) marks a sale on
-- credit with DOLG still owing.
create table SALES (
    ID          integer not null,
    ZDATE       date,
    ZNAMES      varchar(300),
    ZCODE       varchar(200),
    ZBRAND      varchar(200),
    ZCOUNT      numeric(18,2),
    ZZAKCENA    numeric(18,2),
    ZPRODCENA   numeric(18,2),
    ZSUMA       numeric(18,2),
    ZODOPLATI   varchar(10),
    CLIENT      varchar(300),
    FORMA       varchar(100),
    PRODAVEC    varchar(300),
    SKLAD       varchar(100),
    DOLG        numeric(18,2),
    PCENA       numeric(18,2),
    RENT        varchar(10),
    PRIMECHANIE varchar(300),
    constraint PK_SALES primary key (ID)
);

create sequence GEN_SALES_ID;

create index IDX_SALES_ZDATE on SALES (ZDATE);
create index IDX_SALES_ZCODE_UP on SALES computed by (upper(ZCODE));
create index IDX_SALES_ZNAMES_UP on SALES computed by (upper(ZNAMES));
create index IDX_SALES_CLIENT_UP on SALES computed by (upper(CLIENT));

SET TERM ^ ;

create procedure PROCSALES (
    ID          integer,
    ZDATE       date,
    ZNAMES      varchar(300),
    ZCODE       varchar(200),
    ZBRAND      varchar(200),
    ZCOUNT      numeric(18,2),
    ZZAKCENA    numeric(18,2),
    ZPRODCENA   numeric(18,2),
    ZSUMA       numeric(18,2),
    ZODOPLATI   varchar(10),
    CLIENT      varchar(300),
    FORMA       varchar(100),
    PRODAVEC    varchar(300),
    SKLAD       varchar(100),
    DOLG        numeric(18,2),
    PCENA       numeric(18,2),
    RENT        varchar(10),
    PRIMECHANIE varchar(300))
as
begin
    if (ID = -1) then
        insert into SALES (ID, ZDATE, ZNAMES, ZCODE, ZBRAND, ZCOUNT, ZZAKCENA, ZPRODCENA, ZSUMA,
                           ZODOPLATI, CLIENT, FORMA, PRODAVEC, SKLAD, DOLG, PCENA, RENT, PRIMECHANIE)
        values (gen_id(GEN_SALES_ID, 1), :ZDATE, :ZNAMES, :ZCODE, :ZBRAND, :ZCOUNT, :ZZAKCENA,
                :ZPRODCENA, :ZSUMA, :ZODOPLATI, :CLIENT, :FORMA, :PRODAVEC, :SKLAD, :DOLG, :PCENA,
                :RENT, :PRIMECHANIE);
    else
        update SALES
        set ZDATE = :ZDATE,
            ZNAMES = :ZNAMES,
            ZCODE = :ZCODE,
            ZBRAND = :ZBRAND,
            ZCOUNT = :ZCOUNT,
            ZZAKCENA = :ZZAKCENA,
            ZPRODCENA = :ZPRODCENA,
            ZSUMA = :ZSUMA,
            ZODOPLATI = :ZODOPLATI,
            CLIENT = :CLIENT,
            FORMA = :FORMA,
            PRODAVEC = :PRODAVEC,
            SKLAD = :SKLAD,
            DOLG = :DOLG,
            PCENA = :PCENA,
            RENT = :RENT,
            PRIMECHANIE = :PRIMECHANIE
        where ID = :ID;
end^

SET TERM ; ^

-- =================================================================================================
-- Orders and debts
-- =================================================================================================

-- Customer orders. ZCOUNT is the stock on hand when ordered, ZAMCOUNT the quantity ordered,
-- PSUMA the prepayment, ZPDATE the repeat order date.
create table ZAKAZ (
    ID        integer not null,
    ZCODE     varchar(200),
    ZPOSTAVKA varchar(200),
    ZBRAND    varchar(200),
    ZNAMES    varchar(300),
    ZAUTO     varchar(300),
    ANALOGI   varchar(500),
    ZCOUNT    numeric(18,2),
    ZAMCOUNT  numeric(18,2),
    ZAKCENA   numeric(18,2),
    PRODCENA  numeric(18,2),
    SUMA      numeric(18,2),
    ODOPLATI  varchar(10),
    ZDATE     date,
    ZAMOVNIK  varchar(300),
    PHONE     varchar(100),
    PSUMA     numeric(18,2),
    ZPDATE    date,
    constraint PK_ZAKAZ primary key (ID)
);

create sequence GEN_ZAKAZ_ID;

create index IDX_ZAKAZ_ZDATE on ZAKAZ (ZDATE);
create index IDX_ZAKAZ_ZCODE_UP on ZAKAZ computed by (upper(ZCODE));

SET TERM ^ ;

create procedure PROCZAKAZ (
    ID        integer,
    ZCODE     varchar(200),
    ZPOSTAVKA varchar(200),
    ZBRAND    varchar(200),
    ZNAMES    varchar(300),
    ZAUTO     varchar(300),
    ANALOGI   varchar(500),
    ZCOUNT    numeric(18,2),
    ZAMCOUNT  numeric(18,2),
    ZAKCENA   numeric(18,2),
    PRODCENA  numeric(18,2),
    SUMA      numeric(18,2),
    ODOPLATI  varchar(10),
    ZDATE     date,
    ZAMOVNIK  varchar(300),
    PHONE     varchar(100),
    PSUMA     numeric(18,2),
    ZPDATE    date)
as
begin
    if (ID = -1) then
        insert into ZAKAZ (ID, ZCODE, ZPOSTAVKA, ZBRAND, ZNAMES, ZAUTO, ANALOGI, ZCOUNT, ZAMCOUNT,
                           ZAKCENA, PRODCENA, SUMA, ODOPLATI, ZDATE, ZAMOVNIK, PHONE, PSUMA, ZPDATE)
        values (gen_id(GEN_ZAKAZ_ID, 1), :ZCODE, :ZPOSTAVKA, :ZBRAND, :ZNAMES, :ZAUTO, :ANALOGI,
                :ZCOUNT, :ZAMCOUNT, :ZAKCENA, :PRODCENA, :SUMA, :ODOPLATI, :ZDATE, :ZAMOVNIK,
                :PHONE, :PSUMA, :ZPDATE);
    else
        update ZAKAZ
        set ZCODE = :ZCODE,
            ZPOSTAVKA = :ZPOSTAVKA,
            ZBRAND = :ZBRAND,
            ZNAMES = :ZNAMES,
            ZAUTO = :ZAUTO,
            ANALOGI = :ANALOGI,
            ZCOUNT = :ZCOUNT,
            ZAMCOUNT = :ZAMCOUNT,
            ZAKCENA = :ZAKCENA,
            PRODCENA = :PRODCENA,
            SUMA = :SUMA,
            ODOPLATI = :ODOPLATI,
            ZDATE = :ZDATE,
            ZAMOVNIK = :ZAMOVNIK,
            PHONE = :PHONE,
            PSUMA = :PSUMA,
            ZPDATE = :ZPDATE
        where ID = :ID;
end^

SET TERM ; ^

-- Debts by supplier as the debts window reads them. The program never writes this table;
-- PROCDOLGI exists only so that it follows the same contract as every other table.
create table DOLGI (
    ID         integer not null,
    STANOPLATI varchar(100),
    ZPOSTAVKA  varchar(200),
    DOLG       numeric(18,2),
    ODOPLATI   varchar(10),
    constraint PK_DOLGI primary key (ID)
);

create sequence GEN_DOLGI_ID;

SET TERM ^ ;

create procedure PROCDOLGI (
    ID         integer,
    STANOPLATI varchar(100),
    ZPOSTAVKA  varchar(200),
    DOLG       numeric(18,2),
    ODOPLATI   varchar(10))
as
begin
    if (ID = -1) then
        insert into DOLGI (ID, STANOPLATI, ZPOSTAVKA, DOLG, ODOPLATI)
        values (gen_id(GEN_DOLGI_ID, 1), :STANOPLATI, :ZPOSTAVKA, :DOLG, :ODOPLATI);
    else
        update DOLGI
        set STANOPLATI = :STANOPLATI,
            ZPOSTAVKA = :ZPOSTAVKA,
            DOLG = :DOLG,
            ODOPLATI = :ODOPLATI
        where ID = :ID;
end^

SET TERM ; ^

-- =================================================================================================
-- Documents: one row per line, the header repeated on every line
-- =================================================================================================

-- Waybills. A document is the set of lines with equal NKLDATE, upper(NUMNKL) and
-- upper(OTRIMUVACH); a saved document is deleted by that key and inserted again.
create table LISTNAKLADNI (
    ID         integer not null,
    NUMNKL     varchar(100),
    NKLDATE    date,
    ZPOSTAVKA  varchar(200),
    PURADRES   varchar(300),
    PBANK      varchar(300),
    PSWIFT     varchar(100),
    PREGNUMBER varchar(100),
    PRAHUNOK   varchar(100),
    OTRIMUVACH varchar(300),
    OURADRES   varchar(300),
    OBANK      varchar(300),
    OSWIFT     varchar(100),
    OREGNUMBER varchar(100),
    ORAHUNOK   varchar(100),
    STROK      varchar(100),
    OPIS       varchar(500),
    PEREVIZNUK varchar(300),
    DRIVER     varchar(300),
    ALLSUMA    numeric(18,2),
    PSUMA      varchar(500),
    ZCODE      varchar(200),
    ZNAMES     varchar(300),
    ODVIM      varchar(50),
    COUNTS     numeric(18,2),
    ZPRICE     numeric(18,2),
    SUMA       numeric(18,2),
    constraint PK_LISTNAKLADNI primary key (ID)
);

create sequence GEN_LISTNAKLADNI_ID;

create index IDX_LISTNAKLADNI_NKLDATE on LISTNAKLADNI (NKLDATE);

SET TERM ^ ;

create procedure PROCLISTNAKLADNI (
    ID         integer,
    NUMNKL     varchar(100),
    NKLDATE    date,
    ZPOSTAVKA  varchar(200),
    PURADRES   varchar(300),
    PBANK      varchar(300),
    PSWIFT     varchar(100),
    PREGNUMBER varchar(100),
    PRAHUNOK   varchar(100),
    OTRIMUVACH varchar(300),
    OURADRES   varchar(300),
    OBANK      varchar(300),
    OSWIFT     varchar(100),
    OREGNUMBER varchar(100),
    ORAHUNOK   varchar(100),
    STROK      varchar(100),
    OPIS       varchar(500),
    PEREVIZNUK varchar(300),
    DRIVER     varchar(300),
    ALLSUMA    numeric(18,2),
    PSUMA      varchar(500),
    ZCODE      varchar(200),
    ZNAMES     varchar(300),
    ODVIM      varchar(50),
    COUNTS     numeric(18,2),
    ZPRICE     numeric(18,2),
    SUMA       numeric(18,2))
as
begin
    if (ID = -1) then
        insert into LISTNAKLADNI (ID, NUMNKL, NKLDATE, ZPOSTAVKA, PURADRES, PBANK, PSWIFT,
                                  PREGNUMBER, PRAHUNOK, OTRIMUVACH, OURADRES, OBANK, OSWIFT,
                                  OREGNUMBER, ORAHUNOK, STROK, OPIS, PEREVIZNUK, DRIVER, ALLSUMA,
                                  PSUMA, ZCODE, ZNAMES, ODVIM, COUNTS, ZPRICE, SUMA)
        values (gen_id(GEN_LISTNAKLADNI_ID, 1), :NUMNKL, :NKLDATE, :ZPOSTAVKA, :PURADRES, :PBANK,
                :PSWIFT, :PREGNUMBER, :PRAHUNOK, :OTRIMUVACH, :OURADRES, :OBANK, :OSWIFT,
                :OREGNUMBER, :ORAHUNOK, :STROK, :OPIS, :PEREVIZNUK, :DRIVER, :ALLSUMA, :PSUMA,
                :ZCODE, :ZNAMES, :ODVIM, :COUNTS, :ZPRICE, :SUMA);
    else
        update LISTNAKLADNI
        set NUMNKL = :NUMNKL,
            NKLDATE = :NKLDATE,
            ZPOSTAVKA = :ZPOSTAVKA,
            PURADRES = :PURADRES,
            PBANK = :PBANK,
            PSWIFT = :PSWIFT,
            PREGNUMBER = :PREGNUMBER,
            PRAHUNOK = :PRAHUNOK,
            OTRIMUVACH = :OTRIMUVACH,
            OURADRES = :OURADRES,
            OBANK = :OBANK,
            OSWIFT = :OSWIFT,
            OREGNUMBER = :OREGNUMBER,
            ORAHUNOK = :ORAHUNOK,
            STROK = :STROK,
            OPIS = :OPIS,
            PEREVIZNUK = :PEREVIZNUK,
            DRIVER = :DRIVER,
            ALLSUMA = :ALLSUMA,
            PSUMA = :PSUMA,
            ZCODE = :ZCODE,
            ZNAMES = :ZNAMES,
            ODVIM = :ODVIM,
            COUNTS = :COUNTS,
            ZPRICE = :ZPRICE,
            SUMA = :SUMA
        where ID = :ID;
end^

SET TERM ; ^

-- Return waybills, keyed by NKLDATE, NUMNKL, OTRIMUVACH. NUMROW is the line number.
create table NKLVOZVRAT (
    ID         integer not null,
    NUMNKL     varchar(100),
    NKLDATE    date,
    VIDPRAVNIK varchar(300),
    OTRIMUVACH varchar(300),
    UMOVASALES varchar(500),
    NUMROW     numeric(18,2),
    ZNAMES     varchar(300),
    ZCODE      varchar(200),
    ODVUM      varchar(50),
    ZCOUNT     numeric(18,2),
    CENA       numeric(18,2),
    SUMA       numeric(18,2),
    constraint PK_NKLVOZVRAT primary key (ID)
);

create sequence GEN_NKLVOZVRAT_ID;

create index IDX_NKLVOZVRAT_NKLDATE on NKLVOZVRAT (NKLDATE);

SET TERM ^ ;

create procedure PROCNKLVOZVRAT (
    ID         integer,
    NUMNKL     varchar(100),
    NKLDATE    date,
    VIDPRAVNIK varchar(300),
    OTRIMUVACH varchar(300),
    UMOVASALES varchar(500),
    NUMROW     numeric(18,2),
    ZNAMES     varchar(300),
    ZCODE      varchar(200),
    ODVUM      varchar(50),
    ZCOUNT     numeric(18,2),
    CENA       numeric(18,2),
    SUMA       numeric(18,2))
as
begin
    if (ID = -1) then
        insert into NKLVOZVRAT (ID, NUMNKL, NKLDATE, VIDPRAVNIK, OTRIMUVACH, UMOVASALES, NUMROW,
                                ZNAMES, ZCODE, ODVUM, ZCOUNT, CENA, SUMA)
        values (gen_id(GEN_NKLVOZVRAT_ID, 1), :NUMNKL, :NKLDATE, :VIDPRAVNIK, :OTRIMUVACH,
                :UMOVASALES, :NUMROW, :ZNAMES, :ZCODE, :ODVUM, :ZCOUNT, :CENA, :SUMA);
    else
        update NKLVOZVRAT
        set NUMNKL = :NUMNKL,
            NKLDATE = :NKLDATE,
            VIDPRAVNIK = :VIDPRAVNIK,
            OTRIMUVACH = :OTRIMUVACH,
            UMOVASALES = :UMOVASALES,
            NUMROW = :NUMROW,
            ZNAMES = :ZNAMES,
            ZCODE = :ZCODE,
            ODVUM = :ODVUM,
            ZCOUNT = :ZCOUNT,
            CENA = :CENA,
            SUMA = :SUMA
        where ID = :ID;
end^

SET TERM ; ^

-- Invoices, keyed by DATERNK, NUMRNK, PLATNIK. NUMROW is the line number.
create table LISTRAHUNKI (
    ID         integer not null,
    NUMRNK     varchar(100),
    DATERNK    date,
    OTRIMUVACH varchar(300),
    PLATNIK    varchar(300),
    ZPOSTAVKA  varchar(200),
    DATESPLATA date,
    NUMROW     numeric(18,2),
    ZNAMES     varchar(300),
    ZCODE      varchar(200),
    ODVUM      varchar(50),
    ZCOUNT     numeric(18,2),
    CENA       numeric(18,2),
    SUMA       numeric(18,2),
    constraint PK_LISTRAHUNKI primary key (ID)
);

create sequence GEN_LISTRAHUNKI_ID;

create index IDX_LISTRAHUNKI_DATERNK on LISTRAHUNKI (DATERNK);

SET TERM ^ ;

create procedure PROCLISTRAHUNKI (
    ID         integer,
    NUMRNK     varchar(100),
    DATERNK    date,
    OTRIMUVACH varchar(300),
    PLATNIK    varchar(300),
    ZPOSTAVKA  varchar(200),
    DATESPLATA date,
    NUMROW     numeric(18,2),
    ZNAMES     varchar(300),
    ZCODE      varchar(200),
    ODVUM      varchar(50),
    ZCOUNT     numeric(18,2),
    CENA       numeric(18,2),
    SUMA       numeric(18,2))
as
begin
    if (ID = -1) then
        insert into LISTRAHUNKI (ID, NUMRNK, DATERNK, OTRIMUVACH, PLATNIK, ZPOSTAVKA, DATESPLATA,
                                 NUMROW, ZNAMES, ZCODE, ODVUM, ZCOUNT, CENA, SUMA)
        values (gen_id(GEN_LISTRAHUNKI_ID, 1), :NUMRNK, :DATERNK, :OTRIMUVACH, :PLATNIK, :ZPOSTAVKA,
                :DATESPLATA, :NUMROW, :ZNAMES, :ZCODE, :ODVUM, :ZCOUNT, :CENA, :SUMA);
    else
        update LISTRAHUNKI
        set NUMRNK = :NUMRNK,
            DATERNK = :DATERNK,
            OTRIMUVACH = :OTRIMUVACH,
            PLATNIK = :PLATNIK,
            ZPOSTAVKA = :ZPOSTAVKA,
            DATESPLATA = :DATESPLATA,
            NUMROW = :NUMROW,
            ZNAMES = :ZNAMES,
            ZCODE = :ZCODE,
            ODVUM = :ODVUM,
            ZCOUNT = :ZCOUNT,
            CENA = :CENA,
            SUMA = :SUMA
        where ID = :ID;
end^

SET TERM ; ^

-- Sales receipts, keyed by DATECHECK, NUMCHECK, PRODAVEC. NUMROW is the line number.
create table CHECKS (
    ID        integer not null,
    NUMCHECK  varchar(100),
    DATECHECK date,
    PRODAVEC  varchar(300),
    ADRESS    varchar(300),
    PHONE     varchar(100),
    VIDPUSTIV varchar(300),
    UMOVA1    varchar(500),
    UMOVA2    varchar(500),
    UMOVA3    varchar(500),
    UMOVA4    varchar(500),
    NUMROW    numeric(18,2),
    ZNAMES    varchar(300),
    ZCODE     varchar(200),
    ODVUM     varchar(50),
    ZCOUNT    numeric(18,2),
    CENA      numeric(18,2),
    SUMA      numeric(18,2),
    constraint PK_CHECKS primary key (ID)
);

create sequence GEN_CHECKS_ID;

create index IDX_CHECKS_DATECHECK on CHECKS (DATECHECK);

SET TERM ^ ;

create procedure PROCCHECKS (
    ID        integer,
    NUMCHECK  varchar(100),
    DATECHECK date,
    PRODAVEC  varchar(300),
    ADRESS    varchar(300),
    PHONE     varchar(100),
    VIDPUSTIV varchar(300),
    UMOVA1    varchar(500),
    UMOVA2    varchar(500),
    UMOVA3    varchar(500),
    UMOVA4    varchar(500),
    NUMROW    numeric(18,2),
    ZNAMES    varchar(300),
    ZCODE     varchar(200),
    ODVUM     varchar(50),
    ZCOUNT    numeric(18,2),
    CENA      numeric(18,2),
    SUMA      numeric(18,2))
as
begin
    if (ID = -1) then
        insert into CHECKS (ID, NUMCHECK, DATECHECK, PRODAVEC, ADRESS, PHONE, VIDPUSTIV, UMOVA1,
                            UMOVA2, UMOVA3, UMOVA4, NUMROW, ZNAMES, ZCODE, ODVUM, ZCOUNT, CENA, SUMA)
        values (gen_id(GEN_CHECKS_ID, 1), :NUMCHECK, :DATECHECK, :PRODAVEC, :ADRESS, :PHONE,
                :VIDPUSTIV, :UMOVA1, :UMOVA2, :UMOVA3, :UMOVA4, :NUMROW, :ZNAMES, :ZCODE, :ODVUM,
                :ZCOUNT, :CENA, :SUMA);
    else
        update CHECKS
        set NUMCHECK = :NUMCHECK,
            DATECHECK = :DATECHECK,
            PRODAVEC = :PRODAVEC,
            ADRESS = :ADRESS,
            PHONE = :PHONE,
            VIDPUSTIV = :VIDPUSTIV,
            UMOVA1 = :UMOVA1,
            UMOVA2 = :UMOVA2,
            UMOVA3 = :UMOVA3,
            UMOVA4 = :UMOVA4,
            NUMROW = :NUMROW,
            ZNAMES = :ZNAMES,
            ZCODE = :ZCODE,
            ODVUM = :ODVUM,
            ZCOUNT = :ZCOUNT,
            CENA = :CENA,
            SUMA = :SUMA
        where ID = :ID;
end^

SET TERM ; ^

-- Cash orders, keyed by DATEORDER, NUMORDER, CLIENTORDER.
create table LISTORDERS (
    ID          integer not null,
    NUMORDER    varchar(100),
    DATEORDER   date,
    CLIENTORDER varchar(300),
    PRINJATO    varchar(300),
    PIDSTAVA    varchar(500),
    SUMA        numeric(18,2),
    constraint PK_LISTORDERS primary key (ID)
);

create sequence GEN_LISTORDERS_ID;

create index IDX_LISTORDERS_DATEORDER on LISTORDERS (DATEORDER);

SET TERM ^ ;

create procedure PROCLISTORDERS (
    ID          integer,
    NUMORDER    varchar(100),
    DATEORDER   date,
    CLIENTORDER varchar(300),
    PRINJATO    varchar(300),
    PIDSTAVA    varchar(500),
    SUMA        numeric(18,2))
as
begin
    if (ID = -1) then
        insert into LISTORDERS (ID, NUMORDER, DATEORDER, CLIENTORDER, PRINJATO, PIDSTAVA, SUMA)
        values (gen_id(GEN_LISTORDERS_ID, 1), :NUMORDER, :DATEORDER, :CLIENTORDER, :PRINJATO,
                :PIDSTAVA, :SUMA);
    else
        update LISTORDERS
        set NUMORDER = :NUMORDER,
            DATEORDER = :DATEORDER,
            CLIENTORDER = :CLIENTORDER,
            PRINJATO = :PRINJATO,
            PIDSTAVA = :PIDSTAVA,
            SUMA = :SUMA
        where ID = :ID;
end^

SET TERM ; ^

-- =================================================================================================
-- Reference books
-- =================================================================================================

-- Warehouses; "Главный склад" is the default one.
create table SKLADS (
    ID          integer not null,
    SKLAD       varchar(200),
    ADRESS      varchar(300),
    MANAGER     varchar(300),
    CONTACTS    varchar(300),
    PRIMECHANIE varchar(300),
    constraint PK_SKLADS primary key (ID)
);

create sequence GEN_SKLADS_ID;

SET TERM ^ ;

create procedure PROCSKLADS (
    ID          integer,
    SKLAD       varchar(200),
    ADRESS      varchar(300),
    MANAGER     varchar(300),
    CONTACTS    varchar(300),
    PRIMECHANIE varchar(300))
as
begin
    if (ID = -1) then
        insert into SKLADS (ID, SKLAD, ADRESS, MANAGER, CONTACTS, PRIMECHANIE)
        values (gen_id(GEN_SKLADS_ID, 1), :SKLAD, :ADRESS, :MANAGER, :CONTACTS, :PRIMECHANIE);
    else
        update SKLADS
        set SKLAD = :SKLAD,
            ADRESS = :ADRESS,
            MANAGER = :MANAGER,
            CONTACTS = :CONTACTS,
            PRIMECHANIE = :PRIMECHANIE
        where ID = :ID;
end^

SET TERM ; ^

-- Clients; SKIDKA is the discount in percent.
create table CLIENTS (
    ID          integer not null,
    CLIENT      varchar(300),
    FIRMA       varchar(300),
    POSADA      varchar(200),
    ADRESS      varchar(300),
    AUTONAMES   varchar(300),
    MOBPHONE1   varchar(100),
    MOBPHONE2   varchar(100),
    ROBPHONE    varchar(100),
    DOMPHONE    varchar(100),
    DISKONTKA   varchar(100),
    SITE        varchar(200),
    EMAIL       varchar(200),
    PRIMECHANIE varchar(300),
    SKYPEICQ    varchar(200),
    SKIDKA      numeric(18,2),
    CODECLIENTA varchar(100),
    constraint PK_CLIENTS primary key (ID)
);

create sequence GEN_CLIENTS_ID;

create index IDX_CLIENTS_CLIENT_UP on CLIENTS computed by (upper(CLIENT));

SET TERM ^ ;

create procedure PROCCLIENTS (
    ID          integer,
    CLIENT      varchar(300),
    FIRMA       varchar(300),
    POSADA      varchar(200),
    ADRESS      varchar(300),
    AUTONAMES   varchar(300),
    MOBPHONE1   varchar(100),
    MOBPHONE2   varchar(100),
    ROBPHONE    varchar(100),
    DOMPHONE    varchar(100),
    DISKONTKA   varchar(100),
    SITE        varchar(200),
    EMAIL       varchar(200),
    PRIMECHANIE varchar(300),
    SKYPEICQ    varchar(200),
    SKIDKA      numeric(18,2),
    CODECLIENTA varchar(100))
as
begin
    if (ID = -1) then
        insert into CLIENTS (ID, CLIENT, FIRMA, POSADA, ADRESS, AUTONAMES, MOBPHONE1, MOBPHONE2,
                             ROBPHONE, DOMPHONE, DISKONTKA, SITE, EMAIL, PRIMECHANIE, SKYPEICQ,
                             SKIDKA, CODECLIENTA)
        values (gen_id(GEN_CLIENTS_ID, 1), :CLIENT, :FIRMA, :POSADA, :ADRESS, :AUTONAMES,
                :MOBPHONE1, :MOBPHONE2, :ROBPHONE, :DOMPHONE, :DISKONTKA, :SITE, :EMAIL,
                :PRIMECHANIE, :SKYPEICQ, :SKIDKA, :CODECLIENTA);
    else
        update CLIENTS
        set CLIENT = :CLIENT,
            FIRMA = :FIRMA,
            POSADA = :POSADA,
            ADRESS = :ADRESS,
            AUTONAMES = :AUTONAMES,
            MOBPHONE1 = :MOBPHONE1,
            MOBPHONE2 = :MOBPHONE2,
            ROBPHONE = :ROBPHONE,
            DOMPHONE = :DOMPHONE,
            DISKONTKA = :DISKONTKA,
            SITE = :SITE,
            EMAIL = :EMAIL,
            PRIMECHANIE = :PRIMECHANIE,
            SKYPEICQ = :SKYPEICQ,
            SKIDKA = :SKIDKA,
            CODECLIENTA = :CODECLIENTA
        where ID = :ID;
end^

SET TERM ; ^

-- Suppliers; ZNIGKA is the discount, ODOPLATI the supplier's currency.
create table POSTAVKA (
    ID        integer not null,
    ZPOSTAVKA varchar(200),
    ADRESS    varchar(300),
    MOBPHONE1 varchar(100),
    MOBPHONE2 varchar(100),
    ROBPHONE  varchar(100),
    FAKS      varchar(100),
    SITE      varchar(200),
    SKYPEICQ  varchar(200),
    EMAIL     varchar(200),
    ZNIGKA    numeric(18,2),
    REKVIZITI varchar(1000),
    ODOPLATI  varchar(10),
    constraint PK_POSTAVKA primary key (ID)
);

create sequence GEN_POSTAVKA_ID;

create index IDX_POSTAVKA_ZPOSTAVKA_UP on POSTAVKA computed by (upper(ZPOSTAVKA));

SET TERM ^ ;

create procedure PROCPOSTAVKA (
    ID        integer,
    ZPOSTAVKA varchar(200),
    ADRESS    varchar(300),
    MOBPHONE1 varchar(100),
    MOBPHONE2 varchar(100),
    ROBPHONE  varchar(100),
    FAKS      varchar(100),
    SITE      varchar(200),
    SKYPEICQ  varchar(200),
    EMAIL     varchar(200),
    ZNIGKA    numeric(18,2),
    REKVIZITI varchar(1000),
    ODOPLATI  varchar(10))
as
begin
    if (ID = -1) then
        insert into POSTAVKA (ID, ZPOSTAVKA, ADRESS, MOBPHONE1, MOBPHONE2, ROBPHONE, FAKS, SITE,
                              SKYPEICQ, EMAIL, ZNIGKA, REKVIZITI, ODOPLATI)
        values (gen_id(GEN_POSTAVKA_ID, 1), :ZPOSTAVKA, :ADRESS, :MOBPHONE1, :MOBPHONE2, :ROBPHONE,
                :FAKS, :SITE, :SKYPEICQ, :EMAIL, :ZNIGKA, :REKVIZITI, :ODOPLATI);
    else
        update POSTAVKA
        set ZPOSTAVKA = :ZPOSTAVKA,
            ADRESS = :ADRESS,
            MOBPHONE1 = :MOBPHONE1,
            MOBPHONE2 = :MOBPHONE2,
            ROBPHONE = :ROBPHONE,
            FAKS = :FAKS,
            SITE = :SITE,
            SKYPEICQ = :SKYPEICQ,
            EMAIL = :EMAIL,
            ZNIGKA = :ZNIGKA,
            REKVIZITI = :REKVIZITI,
            ODOPLATI = :ODOPLATI
        where ID = :ID;
end^

SET TERM ; ^

-- Sellers; PRIMECHANIE also holds the barcode of the seller's card.
create table PRODAVCI (
    ID          integer not null,
    PRODAVEC    varchar(300),
    ADRESS      varchar(300),
    MOBPHONE    varchar(100),
    DOMPHONE    varchar(100),
    SKYPEICQ    varchar(200),
    EMAIL       varchar(200),
    PRIMECHANIE varchar(300),
    constraint PK_PRODAVCI primary key (ID)
);

create sequence GEN_PRODAVCI_ID;

SET TERM ^ ;

create procedure PROCPRODAVCI (
    ID          integer,
    PRODAVEC    varchar(300),
    ADRESS      varchar(300),
    MOBPHONE    varchar(100),
    DOMPHONE    varchar(100),
    SKYPEICQ    varchar(200),
    EMAIL       varchar(200),
    PRIMECHANIE varchar(300))
as
begin
    if (ID = -1) then
        insert into PRODAVCI (ID, PRODAVEC, ADRESS, MOBPHONE, DOMPHONE, SKYPEICQ, EMAIL, PRIMECHANIE)
        values (gen_id(GEN_PRODAVCI_ID, 1), :PRODAVEC, :ADRESS, :MOBPHONE, :DOMPHONE, :SKYPEICQ,
                :EMAIL, :PRIMECHANIE);
    else
        update PRODAVCI
        set PRODAVEC = :PRODAVEC,
            ADRESS = :ADRESS,
            MOBPHONE = :MOBPHONE,
            DOMPHONE = :DOMPHONE,
            SKYPEICQ = :SKYPEICQ,
            EMAIL = :EMAIL,
            PRIMECHANIE = :PRIMECHANIE
        where ID = :ID;
end^

SET TERM ; ^

-- Local-currency value of one dollar and one euro, kept in the single row with ID 1.
create table KURS (
    ID     integer not null,
    DOLLAR numeric(18,2),
    EURO   numeric(18,2),
    constraint PK_KURS primary key (ID)
);

create sequence GEN_KURS_ID;

SET TERM ^ ;

create procedure PROCKURS (
    ID     integer,
    DOLLAR numeric(18,2),
    EURO   numeric(18,2))
as
declare variable NEWID integer;
begin
    if (ID = -1) then
        insert into KURS (ID, DOLLAR, EURO) values (gen_id(GEN_KURS_ID, 1), :DOLLAR, :EURO);
    else
    begin
        -- The rates live in the row with ID 1, written by its identifier even when the table is
        -- still empty, so a given identifier is an upsert. The generator is moved past it so a
        -- later insert with -1 does not collide with the row made here.
        update or insert into KURS (ID, DOLLAR, EURO) values (:ID, :DOLLAR, :EURO) matching (ID);
        if (ID > gen_id(GEN_KURS_ID, 0)) then
            NEWID = gen_id(GEN_KURS_ID, ID - gen_id(GEN_KURS_ID, 0));
    end
end^

SET TERM ; ^

-- Expenses.
create table RASHODI (
    ID          integer not null,
    ZDATE       date,
    STATTJA     varchar(300),
    ZSUMA       numeric(18,2),
    ODOPLATI    varchar(10),
    PRIMECHANIE varchar(300),
    constraint PK_RASHODI primary key (ID)
);

create sequence GEN_RASHODI_ID;

create index IDX_RASHODI_ZDATE on RASHODI (ZDATE);

SET TERM ^ ;

create procedure PROCRASHODI (
    ID          integer,
    ZDATE       date,
    STATTJA     varchar(300),
    ZSUMA       numeric(18,2),
    ODOPLATI    varchar(10),
    PRIMECHANIE varchar(300))
as
begin
    if (ID = -1) then
        insert into RASHODI (ID, ZDATE, STATTJA, ZSUMA, ODOPLATI, PRIMECHANIE)
        values (gen_id(GEN_RASHODI_ID, 1), :ZDATE, :STATTJA, :ZSUMA, :ODOPLATI, :PRIMECHANIE);
    else
        update RASHODI
        set ZDATE = :ZDATE,
            STATTJA = :STATTJA,
            ZSUMA = :ZSUMA,
            ODOPLATI = :ODOPLATI,
            PRIMECHANIE = :PRIMECHANIE
        where ID = :ID;
end^

SET TERM ; ^

-- Expense items.
create table STATTI (
    ID      integer not null,
    STATTJA varchar(300),
    constraint PK_STATTI primary key (ID)
);

create sequence GEN_STATTI_ID;

SET TERM ^ ;

create procedure PROCSTATTI (
    ID      integer,
    STATTJA varchar(300))
as
begin
    if (ID = -1) then
        insert into STATTI (ID, STATTJA)
        values (gen_id(GEN_STATTI_ID, 1), :STATTJA);
    else
        update STATTI
        set STATTJA = :STATTJA
        where ID = :ID;
end^

SET TERM ; ^

-- Brands.
create table BRAND (
    ID     integer not null,
    ZBRAND varchar(200),
    constraint PK_BRAND primary key (ID)
);

create sequence GEN_BRAND_ID;

SET TERM ^ ;

create procedure PROCBRAND (
    ID     integer,
    ZBRAND varchar(200))
as
begin
    if (ID = -1) then
        insert into BRAND (ID, ZBRAND)
        values (gen_id(GEN_BRAND_ID, 1), :ZBRAND);
    else
        update BRAND
        set ZBRAND = :ZBRAND
        where ID = :ID;
end^

SET TERM ; ^

-- Car models.
create table AUTOLIST (
    ID        integer not null,
    AUTONAMES varchar(300),
    constraint PK_AUTOLIST primary key (ID)
);

create sequence GEN_AUTOLIST_ID;

SET TERM ^ ;

create procedure PROCAUTOLIST (
    ID        integer,
    AUTONAMES varchar(300))
as
begin
    if (ID = -1) then
        insert into AUTOLIST (ID, AUTONAMES)
        values (gen_id(GEN_AUTOLIST_ID, 1), :AUTONAMES);
    else
        update AUTOLIST
        set AUTONAMES = :AUTONAMES
        where ID = :ID;
end^

SET TERM ; ^

-- Goods names.
create table DOVNAMES (
    ID     integer not null,
    ZNAMES varchar(300),
    constraint PK_DOVNAMES primary key (ID)
);

create sequence GEN_DOVNAMES_ID;

SET TERM ^ ;

create procedure PROCDOVNAMES (
    ID     integer,
    ZNAMES varchar(300))
as
begin
    if (ID = -1) then
        insert into DOVNAMES (ID, ZNAMES)
        values (gen_id(GEN_DOVNAMES_ID, 1), :ZNAMES);
    else
        update DOVNAMES
        set ZNAMES = :ZNAMES
        where ID = :ID;
end^

SET TERM ; ^

-- Payment forms.
create table FORMIOPLATI (
    ID    integer not null,
    FORMA varchar(100),
    constraint PK_FORMIOPLATI primary key (ID)
);

create sequence GEN_FORMIOPLATI_ID;

SET TERM ^ ;

create procedure PROCFORMIOPLATI (
    ID    integer,
    FORMA varchar(100))
as
begin
    if (ID = -1) then
        insert into FORMIOPLATI (ID, FORMA)
        values (gen_id(GEN_FORMIOPLATI_ID, 1), :FORMA);
    else
        update FORMIOPLATI
        set FORMA = :FORMA
        where ID = :ID;
end^

SET TERM ; ^

-- Main categories.
create table MAINCATEGORY (
    ID      integer not null,
    MAINCTG varchar(300),
    constraint PK_MAINCATEGORY primary key (ID)
);

create sequence GEN_MAINCATEGORY_ID;

SET TERM ^ ;

create procedure PROCMAINCATEGORY (
    ID      integer,
    MAINCTG varchar(300))
as
begin
    if (ID = -1) then
        insert into MAINCATEGORY (ID, MAINCTG)
        values (gen_id(GEN_MAINCATEGORY_ID, 1), :MAINCTG);
    else
        update MAINCATEGORY
        set MAINCTG = :MAINCTG
        where ID = :ID;
end^

SET TERM ; ^

-- Category of each goods name.
create table CATEGORY (
    ID        integer not null,
    ZNAMES    varchar(300),
    ZCATEGORY varchar(300),
    constraint PK_CATEGORY primary key (ID)
);

create sequence GEN_CATEGORY_ID;

SET TERM ^ ;

create procedure PROCCATEGORY (
    ID        integer,
    ZNAMES    varchar(300),
    ZCATEGORY varchar(300))
as
begin
    if (ID = -1) then
        insert into CATEGORY (ID, ZNAMES, ZCATEGORY)
        values (gen_id(GEN_CATEGORY_ID, 1), :ZNAMES, :ZCATEGORY);
    else
        update CATEGORY
        set ZNAMES = :ZNAMES,
            ZCATEGORY = :ZCATEGORY
        where ID = :ID;
end^

SET TERM ; ^

-- =================================================================================================
-- Automatic markup
-- =================================================================================================

-- Markup percent by goods name.
create table NACINKANAMES (
    ID      integer not null,
    ZNAMES  varchar(300),
    NACINKA numeric(18,2),
    constraint PK_NACINKANAMES primary key (ID)
);

create sequence GEN_NACINKANAMES_ID;

SET TERM ^ ;

create procedure PROCNACINKANAMES (
    ID      integer,
    ZNAMES  varchar(300),
    NACINKA numeric(18,2))
as
begin
    if (ID = -1) then
        insert into NACINKANAMES (ID, ZNAMES, NACINKA)
        values (gen_id(GEN_NACINKANAMES_ID, 1), :ZNAMES, :NACINKA);
    else
        update NACINKANAMES
        set ZNAMES = :ZNAMES,
            NACINKA = :NACINKA
        where ID = :ID;
end^

SET TERM ; ^

-- Markup percent by brand.
create table NACINKABRAND (
    ID      integer not null,
    ZBRAND  varchar(200),
    NACINKA numeric(18,2),
    constraint PK_NACINKABRAND primary key (ID)
);

create sequence GEN_NACINKABRAND_ID;

SET TERM ^ ;

create procedure PROCNACINKABRAND (
    ID      integer,
    ZBRAND  varchar(200),
    NACINKA numeric(18,2))
as
begin
    if (ID = -1) then
        insert into NACINKABRAND (ID, ZBRAND, NACINKA)
        values (gen_id(GEN_NACINKABRAND_ID, 1), :ZBRAND, :NACINKA);
    else
        update NACINKABRAND
        set ZBRAND = :ZBRAND,
            NACINKA = :NACINKA
        where ID = :ID;
end^

SET TERM ; ^

-- Markup percent by purchase price threshold.
create table NACINKAZAKCENA (
    ID      integer not null,
    ZAKCENA numeric(18,2),
    NACINKA numeric(18,2),
    constraint PK_NACINKAZAKCENA primary key (ID)
);

create sequence GEN_NACINKAZAKCENA_ID;

SET TERM ^ ;

create procedure PROCNACINKAZAKCENA (
    ID      integer,
    ZAKCENA numeric(18,2),
    NACINKA numeric(18,2))
as
begin
    if (ID = -1) then
        insert into NACINKAZAKCENA (ID, ZAKCENA, NACINKA)
        values (gen_id(GEN_NACINKAZAKCENA_ID, 1), :ZAKCENA, :NACINKA);
    else
        update NACINKAZAKCENA
        set ZAKCENA = :ZAKCENA,
            NACINKA = :NACINKA
        where ID = :ID;
end^

SET TERM ; ^
