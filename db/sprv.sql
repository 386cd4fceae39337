-- Upgrade: the reference of replacement codes. Each row names an item (ZNAME, ZBRAND, ZCODE) and
-- its replacement codes in ANALOGI, comma-separated. The program seeds one row right after this
-- script has run.
--
-- Runs once at start-up, before anything uses SPRV. The table comes first, so on a database that
-- already has it the script stops at once and changes nothing.

create table SPRV (
    ID      integer not null,
    ZNAME   varchar(300),
    ZBRAND  varchar(200),
    ZCODE   varchar(200),
    ANALOGI varchar(500),
    constraint PK_SPRV primary key (ID)
);

create sequence GEN_SPRV_ID;

create index IDX_SPRV_ZCODE_UP on SPRV computed by (upper(ZCODE));

SET TERM ^ ;

create procedure PROCSPRV (
    ID      integer,
    ZNAME   varchar(300),
    ZBRAND  varchar(200),
    ZCODE   varchar(200),
    ANALOGI varchar(500))
as
begin
    if (ID = -1) then
        insert into SPRV (ID, ZNAME, ZBRAND, ZCODE, ANALOGI)
        values (gen_id(GEN_SPRV_ID, 1), :ZNAME, :ZBRAND, :ZCODE, :ANALOGI);
    else
        update SPRV
        set ZNAME = :ZNAME,
            ZBRAND = :ZBRAND,
            ZCODE = :ZCODE,
            ANALOGI = :ANALOGI
        where ID = :ID;
end^

SET TERM ; ^
