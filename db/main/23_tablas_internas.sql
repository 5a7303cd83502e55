-- BDD_VD.FDB: tables that belong to the database itself; no program reads
-- or writes them.

-- Counters of the numbering procedures. One row per series:
--   clave 'T_xxx', id 0     keys of SP_CAT_CONSECUTIVO for table T_xxx
--   clave 'T_CATALOGOS', id n   keys of catalogue n (3 and 4 share row 3)
--   clave 'FOLIO_CUENTA', id = branch   check folios of SP_NVO_FOLIO
--   clave 'COMANDA', id 0   order numbers of SP_COMANDA_AUTO
-- ultimo is the last number handed out. A row is created on first use from
-- the highest key already stored; sp_siguiente_numero moves it in a short
-- autonomous transaction of its own, so a number is never handed out twice
-- and stays spent even when the caller rolls back.
create table t_consecutivos (
  clave                    varchar(31) not null,
  id                       integer not null,
  ultimo                   integer not null,
  constraint pk_consecutivos primary key (clave, id)
);

-- Table names being created, reserved through SP_MESAS_TMP. mesa is stored
-- trimmed and in upper case; conexion is the attachment that reserved it,
-- so that asking again from the same connection is not taken for another
-- terminal. Rows go away when released (E_BORRAR 1) and at the day cut.
create table t_mesas_tmp (
  id_sucursal              integer not null,
  mesa                     varchar(8) not null,
  conexion                 bigint,
  usuario                  varchar(63),
  reservada                timestamp,
  constraint pk_mesas_tmp primary key (id_sucursal, mesa)
);
commit;
