-- Upgrade: goods groups and subgroups (ZGROUP, ZSUBGROUP) of each goods name. A goods row carries
-- its group as ZNAMEPHOTOS = group + "#" + subgroup, so the two together fit MAINLIST.ZNAMEPHOTOS.
--
-- Runs once at start-up. The table comes first, so on a database that already has it the script
-- stops at once and changes nothing.

create table LGROUPS2 (
    ID        integer not null,
    ZNAMES    varchar(300),
    ZGROUP    varchar(200),
    ZSUBGROUP varchar(200),
    constraint PK_LGROUPS2 primary key (ID)
);

create sequence GEN_LGROUPS2_ID;

SET TERM ^ ;

create procedure PROCLGROUPS2 (
    ID        integer,
    ZNAMES    varchar(300),
    ZGROUP    varchar(200),
    ZSUBGROUP varchar(200))
as
begin
    if (ID = -1) then
        insert into LGROUPS2 (ID, ZNAMES, ZGROUP, ZSUBGROUP)
        values (gen_id(GEN_LGROUPS2_ID, 1), :ZNAMES, :ZGROUP, :ZSUBGROUP);
    else
        update LGROUPS2
        set ZNAMES = :ZNAMES,
            ZGROUP = :ZGROUP,
            ZSUBGROUP = :ZSUBGROUP
        where ID = :ID;
end^

SET TERM ; ^
