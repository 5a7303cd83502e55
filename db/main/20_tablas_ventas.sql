-- BDD_VD.FDB: checks, their lines, options and payments, receivables and
-- cash movements of the running operating day, and the history twins that
-- keep the closed days (filled by SP_INI_FIN at the day cut).
--
-- Flags are SMALLINT 0/1, money DOUBLE PRECISION, quantities of check lines
-- NUMERIC(18,8). The column order of t_cuentas_det, t_cuentas_det_op and
-- t_mov_caja is fixed: the programs copy and write them positionally.

-- Check header.
create table t_cuentas_enc (
  id_sucursal              integer not null,
  folio                    integer not null,
  fecha                    date,
  turno                    integer,
  hora_inicio              time,
  fecha_captura            date,
  mesa                     varchar(8),
  id_cliente               integer default 0,
  cliente                  varchar(130),
  id_mesero                integer,
  mesero                   varchar(100),
  id_cajero                integer,
  cajero                   varchar(100),
  comensales               integer default 0,
  observaciones            varchar(255),
  total                    double precision default 0,
  propina                  double precision default 0,
  porcent_descto           double precision default 0,
  porcent_cargo            double precision default 0,
  impuestos                double precision default 0,
  desglosar_imptos         smallint default 0,
  imprimir_propina         smallint default 0,
  impresa                  smallint default 0,
  hora_impresion           time,
  veces_impresa            integer default 0,
  hora_pago                time,
  estado_actual            varchar(1),
  id_area                  integer,
  folio_origen             integer,
  id_motivo_cancelacion    integer,
  id_autoriza_cancelacion  integer,
  autoriza_cancelacion     varchar(100),
  facturada                smallint default 0,
  folio_factura            integer,
  -- The attachment (current_connection) of the terminal that holds the
  -- check while it is 'B': set by the claim and by a supervisor's
  -- takeover, cleared when the check is given back, paid or cancelled.
  -- Every write that gives the check back or ends the work on it requires
  -- it, so that a terminal whose claim was taken over changes nothing.
  bloqueo_conexion         bigint,
  constraint pk_cuentas_enc primary key (id_sucursal, folio)
);
-- One open check ('A' or 'B') per table name and branch, whoever writes it:
-- the names of counter sales and of receivable payments repeat by design
-- and are left out. The index holds against two transactions writing the
-- same name at once (the second waits for the first and is refused when it
-- commits); trigger t_cuentas_enc_mesa (file 30) words the refusal.
create unique index ux_cuentas_enc_mesa_abierta on t_cuentas_enc computed by (
  case when estado_actual in ('A', 'B') and mesa not in ('MOSTRADR', 'VTA.RUTA', 'PAGO_CXC')
       then id_sucursal || '/' || mesa end
);

-- Check line (fixed column order).
create table t_cuentas_det (
  folio                    integer not null,
  id_sucursal              integer not null,
  comanda                  integer not null,
  partida                  smallint not null,
  id_producto              integer,
  cantidad                 numeric(18,8),
  precio                   double precision,
  importe                  double precision,
  costo                    double precision,
  id_mesero                integer,
  mesero                   varchar(40),
  hora_captura             time,
  estado_actual            varchar(1),
  cantidad_cancelada       numeric(18,8) default 0,
  id_motivo_cancelacion    integer,
  id_autoriza_cancelacion  integer,
  autoriza_cancelacion     varchar(40),
  comensal                 smallint,
  tiempo                   smallint,
  nota                     blob sub_type text,
  hora_feliz               smallint default 0,
  afecta_existencia        smallint default 0,
  id_lugar_impresion       integer,
  id_almacen_descarga      integer,
  constraint pk_cuentas_det primary key (id_sucursal, folio, comanda, partida)
);
create index ix_cuentas_det_comanda on t_cuentas_det (comanda);
create index ix_cuentas_det_producto on t_cuentas_det (id_producto);

-- Options of a line (fixed column order).
create table t_cuentas_det_op (
  folio                    integer not null,
  id_sucursal              integer not null,
  comanda                  integer not null,
  partida                  smallint not null,
  consecutivo              smallint not null,
  cantidad                 smallint,
  id_opcion                integer,
  descripcion              varchar(100),
  con_sin                  smallint,
  constraint pk_cuentas_det_op primary key (id_sucursal, folio, comanda, partida, consecutivo)
);

-- Payments of a check.
create table t_cuentas_fp (
  id_sucursal              integer not null,
  folio                    integer not null,
  partida                  integer not null,
  id_fp                    integer,
  importe                  double precision,
  tipo_cambio              double precision,
  importe_mn               double precision,
  observaciones            varchar(100),
  constraint pk_cuentas_fp primary key (id_sucursal, folio, partida)
);

-- Receivable created by paying with the credit method (not day-bound).
create table t_cuentas_cxc (
  id_sucursal              integer not null,
  folio                    integer not null,
  fecha                    date not null,
  id_cliente               integer,
  importe_original         double precision default 0,
  importe_pagado           double precision default 0,
  fecha_vencimiento        date,
  pagada                   smallint default 0,
  constraint pk_cuentas_cxc primary key (id_sucursal, folio)
);
create index ix_cuentas_cxc_cliente on t_cuentas_cxc (id_cliente);

-- Cash movement (fixed column order).
create table t_mov_caja (
  id_sucursal              integer not null,
  folio                    integer not null,
  fecha                    date,
  turno                    integer,
  hora                     time,
  id_mov                   integer,
  importe                  double precision,
  id_cajero                integer,
  cajero                   varchar(100),
  id_autoriza              integer,
  autoriza                 varchar(100),
  referencia               varchar(500),
  constraint pk_mov_caja primary key (id_sucursal, folio)
);
create index ix_mov_caja_folio on t_mov_caja (folio);

-- History twins: same columns, order and keys as the live tables.

create table t_cuentas_enc_h (
  id_sucursal              integer not null,
  folio                    integer not null,
  fecha                    date,
  turno                    integer,
  hora_inicio              time,
  fecha_captura            date,
  mesa                     varchar(8),
  id_cliente               integer default 0,
  cliente                  varchar(130),
  id_mesero                integer,
  mesero                   varchar(100),
  id_cajero                integer,
  cajero                   varchar(100),
  comensales               integer default 0,
  observaciones            varchar(255),
  total                    double precision default 0,
  propina                  double precision default 0,
  porcent_descto           double precision default 0,
  porcent_cargo            double precision default 0,
  impuestos                double precision default 0,
  desglosar_imptos         smallint default 0,
  imprimir_propina         smallint default 0,
  impresa                  smallint default 0,
  hora_impresion           time,
  veces_impresa            integer default 0,
  hora_pago                time,
  estado_actual            varchar(1),
  id_area                  integer,
  folio_origen             integer,
  id_motivo_cancelacion    integer,
  id_autoriza_cancelacion  integer,
  autoriza_cancelacion     varchar(100),
  facturada                smallint default 0,
  folio_factura            integer,
  bloqueo_conexion         bigint,
  constraint pk_cuentas_enc_h primary key (id_sucursal, folio)
);
create index ix_cuentas_enc_h_fecha on t_cuentas_enc_h (id_sucursal, fecha);

create table t_cuentas_det_h (
  folio                    integer not null,
  id_sucursal              integer not null,
  comanda                  integer not null,
  partida                  smallint not null,
  id_producto              integer,
  cantidad                 numeric(18,8),
  precio                   double precision,
  importe                  double precision,
  costo                    double precision,
  id_mesero                integer,
  mesero                   varchar(40),
  hora_captura             time,
  estado_actual            varchar(1),
  cantidad_cancelada       numeric(18,8) default 0,
  id_motivo_cancelacion    integer,
  id_autoriza_cancelacion  integer,
  autoriza_cancelacion     varchar(40),
  comensal                 smallint,
  tiempo                   smallint,
  nota                     blob sub_type text,
  hora_feliz               smallint default 0,
  afecta_existencia        smallint default 0,
  id_lugar_impresion       integer,
  id_almacen_descarga      integer,
  constraint pk_cuentas_det_h primary key (id_sucursal, folio, comanda, partida)
);
create index ix_cuentas_det_h_comanda on t_cuentas_det_h (comanda);
create index ix_cuentas_det_h_producto on t_cuentas_det_h (id_producto);

create table t_cuentas_det_op_h (
  folio                    integer not null,
  id_sucursal              integer not null,
  comanda                  integer not null,
  partida                  smallint not null,
  consecutivo              smallint not null,
  cantidad                 smallint,
  id_opcion                integer,
  descripcion              varchar(100),
  con_sin                  smallint,
  constraint pk_cuentas_det_op_h primary key (id_sucursal, folio, comanda, partida, consecutivo)
);

create table t_cuentas_fp_h (
  id_sucursal              integer not null,
  folio                    integer not null,
  partida                  integer not null,
  id_fp                    integer,
  importe                  double precision,
  tipo_cambio              double precision,
  importe_mn               double precision,
  observaciones            varchar(100),
  constraint pk_cuentas_fp_h primary key (id_sucursal, folio, partida)
);

create table t_mov_caja_h (
  id_sucursal              integer not null,
  folio                    integer not null,
  fecha                    date,
  turno                    integer,
  hora                     time,
  id_mov                   integer,
  importe                  double precision,
  id_cajero                integer,
  cajero                   varchar(100),
  id_autoriza              integer,
  autoriza                 varchar(100),
  referencia               varchar(500),
  constraint pk_mov_caja_h primary key (id_sucursal, folio)
);
create index ix_mov_caja_h_folio on t_mov_caja_h (folio);
create index ix_mov_caja_h_fecha on t_mov_caja_h (id_sucursal, fecha);
commit;
