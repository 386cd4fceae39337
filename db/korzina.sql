-- Upgrade: the stored basket, kept between runs of the program.
--
-- WORKSTATION holds the name of the workstation that saved the line. Several workstations share
-- one database; without it the basket saved at exit by one clerk would be restored, or emptied,
-- by another. PROCKORZINA takes it as its last argument, which defaults to NULL so that a call
-- with the sixteen basket columns alone still works; such a call leaves a stored workstation
-- name as it was when it rewrites a line.
--
-- Runs once at start-up. The table comes first, so on a database that already has it the script
-- stops at once and changes nothing.

create table KORZINA (
    ID          integer not null,
    ZCODE       varchar(200),
    ZNAMES      varchar(300),
    ZBRAND      varchar(200),
    ZCOUNT      numeric(18,2),
    ZAKCENA     numeric(18,2),
    PRODCENA    numeric(18,2),
    PRODSUMMA   numeric(18,2),
    SKLAD       varchar(200),
    SCODE       varchar(50),
    CLIENT      varchar(300),
    OPLATA      varchar(100),
    PRODAVEC    varchar(300),
    ZDATE       date,
    DOLG        numeric(18,2),
    PRIMECHANIE varchar(300),
    SID         varchar(20),
    WORKSTATION varchar(100),
    constraint PK_KORZINA primary key (ID)
);

create sequence GEN_KORZINA_ID;

create index IDX_KORZINA_WORKSTATION on KORZINA (WORKSTATION);

SET TERM ^ ;

create procedure PROCKORZINA (
    ID          integer,
    ZCODE       varchar(200),
    ZNAMES      varchar(300),
    ZBRAND      varchar(200),
    ZCOUNT      numeric(18,2),
    ZAKCENA     numeric(18,2),
    PRODCENA    numeric(18,2),
    PRODSUMMA   numeric(18,2),
    SKLAD       varchar(200),
    SCODE       varchar(50),
    CLIENT      varchar(300),
    OPLATA      varchar(100),
    PRODAVEC    varchar(300),
    ZDATE       date,
    DOLG        numeric(18,2),
    PRIMECHANIE varchar(300),
    SID         varchar(20),
    WORKSTATION varchar(100) default null)
as
begin
    if (ID = -1) then
        insert into KORZINA (ID, ZCODE, ZNAMES, ZBRAND, ZCOUNT, ZAKCENA, PRODCENA, PRODSUMMA, SKLAD,
                             SCODE, CLIENT, OPLATA, PRODAVEC, ZDATE, DOLG, PRIMECHANIE, SID,
                             WORKSTATION)
        values (gen_id(GEN_KORZINA_ID, 1), :ZCODE, :ZNAMES, :ZBRAND, :ZCOUNT, :ZAKCENA, :PRODCENA,
                :PRODSUMMA, :SKLAD, :SCODE, :CLIENT, :OPLATA, :PRODAVEC, :ZDATE, :DOLG,
                :PRIMECHANIE, :SID, :WORKSTATION);
    else
        update KORZINA
        set ZCODE = :ZCODE,
            ZNAMES = :ZNAMES,
            ZBRAND = :ZBRAND,
            ZCOUNT = :ZCOUNT,
            ZAKCENA = :ZAKCENA,
            PRODCENA = :PRODCENA,
            PRODSUMMA = :PRODSUMMA,
            SKLAD = :SKLAD,
            SCODE = :SCODE,
            CLIENT = :CLIENT,
            OPLATA = :OPLATA,
            PRODAVEC = :PRODAVEC,
            ZDATE = :ZDATE,
            DOLG = :DOLG,
            PRIMECHANIE = :PRIMECHANIE,
            SID = :SID,
            WORKSTATION = coalesce(:WORKSTATION, WORKSTATION)
        where ID = :ID;
end^

SET TERM ; ^
