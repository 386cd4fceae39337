-- Upgrade: goods issued for services, one row per issue to a master (MASTER) on date RDATA.
--
-- Runs once at start-up. The table comes first, so on a database that already has it the script
-- stops at once and changes nothing.

create table TRASHOD (
    ID          integer not null,
    ZNAMES      varchar(300),
    ZBRAND      varchar(200),
    ZCODE       varchar(200),
    ZANALOGI    varchar(500),
    ZAUTO       varchar(300),
    ZCOUNT      numeric(18,2),
    ZAKCENA     numeric(18,2),
    PRODCENA    numeric(18,2),
    ZSUMMA      numeric(18,2),
    EDOPLATI    varchar(10),
    SCODE       varchar(50),
    RDATA       date,
    MASTER      varchar(300),
    PRIMECHANIE varchar(300),
    ZSKLAD      varchar(200),
    constraint PK_TRASHOD primary key (ID)
);

create sequence GEN_TRASHOD_ID;

create index IDX_TRASHOD_RDATA on TRASHOD (RDATA);

SET TERM ^ ;

create procedure PROCTRASHOD (
    ID          integer,
    ZNAMES      varchar(300),
    ZBRAND      varchar(200),
    ZCODE       varchar(200),
    ZANALOGI    varchar(500),
    ZAUTO       varchar(300),
    ZCOUNT      numeric(18,2),
    ZAKCENA     numeric(18,2),
    PRODCENA    numeric(18,2),
    ZSUMMA      numeric(18,2),
    EDOPLATI    varchar(10),
    SCODE       varchar(50),
    RDATA       date,
    MASTER      varchar(300),
    PRIMECHANIE varchar(300),
    ZSKLAD      varchar(200))
as
begin
    if (ID = -1) then
        insert into TRASHOD (ID, ZNAMES, ZBRAND, ZCODE, ZANALOGI, ZAUTO, ZCOUNT, ZAKCENA, PRODCENA,
                             ZSUMMA, EDOPLATI, SCODE, RDATA, MASTER, PRIMECHANIE, ZSKLAD)
        values (gen_id(GEN_TRASHOD_ID, 1), :ZNAMES, :ZBRAND, :ZCODE, :ZANALOGI, :ZAUTO, :ZCOUNT,
                :ZAKCENA, :PRODCENA, :ZSUMMA, :EDOPLATI, :SCODE, :RDATA, :MASTER, :PRIMECHANIE,
                :ZSKLAD);
    else
        update TRASHOD
        set ZNAMES = :ZNAMES,
            ZBRAND = :ZBRAND,
            ZCODE = :ZCODE,
            ZANALOGI = :ZANALOGI,
            ZAUTO = :ZAUTO,
            ZCOUNT = :ZCOUNT,
            ZAKCENA = :ZAKCENA,
            PRODCENA = :PRODCENA,
            ZSUMMA = :ZSUMMA,
            EDOPLATI = :EDOPLATI,
            SCODE = :SCODE,
            RDATA = :RDATA,
            MASTER = :MASTER,
            PRIMECHANIE = :PRIMECHANIE,
            ZSKLAD = :ZSKLAD
        where ID = :ID;
end^

SET TERM ; ^
