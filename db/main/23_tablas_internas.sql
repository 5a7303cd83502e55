-- BDD_VD.FDB: tables and sequences that belong to the database itself; no
-- program reads or writes them.

-- Numbering series (sp_siguiente_numero): the sequences they draw from,
-- named by sp_nombre_serie from two integers. Every one is made here, the
-- 100 of the branches' check folios (G_SERIE_30_0 to G_SERIE_30_99) too, so
-- that nothing at run time creates metadata.
create sequence G_SERIE_1_0;
create sequence G_SERIE_2_0;
create sequence G_SERIE_3_0;
create sequence G_SERIE_4_0;
create sequence G_SERIE_5_0;
create sequence G_SERIE_6_0;
create sequence G_SERIE_7_0;
create sequence G_SERIE_8_0;
create sequence G_SERIE_9_0;
create sequence G_SERIE_10_0;
create sequence G_SERIE_11_0;
create sequence G_SERIE_20_1;
create sequence G_SERIE_20_2;
create sequence G_SERIE_20_3;
create sequence G_SERIE_20_5;
create sequence G_SERIE_20_7;
create sequence G_SERIE_20_9;
create sequence G_SERIE_20_10;
create sequence G_SERIE_20_11;
create sequence G_SERIE_20_13;
create sequence G_SERIE_20_14;
create sequence G_SERIE_40_0;
commit;
set term ^ ;
execute block as
declare i integer = 0;
begin
  while (i < 100) do
  begin
    execute statement 'create sequence G_SERIE_30_' || i;
    i = i + 1;
  end
end^
set term ; ^

-- Series already brought up to the keys stored before their first number
-- (one row per sequence name, written once, on first use).
create table t_series_iniciadas (
  nombre                   varchar(31) not null,
  constraint pk_series_iniciadas primary key (nombre)
);


-- Table names being created, reserved through SP_MESAS_TMP. mesa is stored
-- trimmed and in upper case; conexion is the attachment that reserved it,
-- so that asking again from the same connection is not taken for another
-- terminal. Rows go away when released (E_BORRAR 1 by the reserving
-- connection, 2 by the cashier whoever holds it) and at the day cut.
create table t_mesas_tmp (
  id_sucursal              integer not null,
  mesa                     varchar(8) not null,
  conexion                 bigint,
  usuario                  varchar(63),
  reservada                timestamp,
  constraint pk_mesas_tmp primary key (id_sucursal, mesa)
);

-- One row per branch, locked (a dummy update, sp_bloquea_caja) by every cash
-- movement of the branch and by its day cut, so that the two never run at
-- once: cash movements have no check header to meet the cut on. Rows are
-- made on first use and hold nothing else.
create table t_bloqueo_caja (
  id_sucursal              integer not null,
  constraint pk_bloqueo_caja primary key (id_sucursal)
);

-- One row per branch and connection that writes a new check or a counter
-- sale (procedure sp_toma_dia): the writer locks its own row, the day cut
-- locks all of the branch's rows and deletes them. So writers of new checks
-- never wait for each other, and a check written while the cut is under way
-- meets it, as a cash movement does on t_bloqueo_caja.
create table t_bloqueo_dia (
  id_sucursal              integer not null,
  conexion                 bigint not null,
  constraint pk_bloqueo_dia primary key (id_sucursal, conexion)
);
commit;

-- The numbering statements run with the rights of the caller.
grant usage on sequence G_SERIE_1_0 to public;
grant usage on sequence G_SERIE_2_0 to public;
grant usage on sequence G_SERIE_3_0 to public;
grant usage on sequence G_SERIE_4_0 to public;
grant usage on sequence G_SERIE_5_0 to public;
grant usage on sequence G_SERIE_6_0 to public;
grant usage on sequence G_SERIE_7_0 to public;
grant usage on sequence G_SERIE_8_0 to public;
grant usage on sequence G_SERIE_9_0 to public;
grant usage on sequence G_SERIE_10_0 to public;
grant usage on sequence G_SERIE_11_0 to public;
grant usage on sequence G_SERIE_20_1 to public;
grant usage on sequence G_SERIE_20_2 to public;
grant usage on sequence G_SERIE_20_3 to public;
grant usage on sequence G_SERIE_20_5 to public;
grant usage on sequence G_SERIE_20_7 to public;
grant usage on sequence G_SERIE_20_9 to public;
grant usage on sequence G_SERIE_20_10 to public;
grant usage on sequence G_SERIE_20_11 to public;
grant usage on sequence G_SERIE_20_13 to public;
grant usage on sequence G_SERIE_20_14 to public;
grant usage on sequence G_SERIE_40_0 to public;
set term ^ ;
execute block as
declare i integer = 0;
begin
  while (i < 100) do
  begin
    execute statement 'grant usage on sequence G_SERIE_30_' || i || ' to public';
    i = i + 1;
  end
end^
set term ; ^
commit;
