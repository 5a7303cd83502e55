-- BDD_VD.FDB: catalogs, parameters, company data, branches, payment
-- methods, invoice folio ranges, products, menus and customers.

-- Generic catalogs, one per catalogue number (id_catalogo):
--   1 product groups (num_1 = parent group, 0 top level)   2 units
--   3 print locations   4 print locations of one terminal  5 product options
--   7 menus   8 menus of a branch (id = menu, num_1 = branch)   9 work areas
--  10 cancellation reasons  11 warehouses  13 tax rates (num_1 = percent)
--  14 cash-movement kinds
-- Physical key: the unique index ux_catalogos_llave below. A row is
-- identified by (id_catalogo, id), except catalogue 8, whose rows are
-- identified by (id, num_1) so that one menu can be given to several
-- branches. Catalogues 3 and 4 hold the same kind of record (a print
-- location moves between them with its key), so the index counts 4 as 3:
-- one key can never name a location in both. Trigger t_catalogos_bi (file
-- 30) gives the refusals a clear message; the index also holds against two
-- transactions inserting the same key at the same time.
create table t_catalogos (
  id_catalogo              integer not null,
  id                       integer not null,
  descripcion              varchar(100),
  num_1                    numeric(18,4) default 0,
  num_2                    integer default 0,
  texto_1                  varchar(100),
  texto_2                  varchar(100),
  observaciones            blob sub_type text,
  constraint ck_catalogos_sucursal check (id_catalogo <> 8 or num_1 is not null)
);
create unique index ux_catalogos_llave on t_catalogos computed by (
  (case when id_catalogo = 4 then 3 else id_catalogo end) || '/' || id || '/' ||
  (case when id_catalogo = 8 then cast(num_1 as varchar(24)) else '' end)
);
create index ix_catalogos_id on t_catalogos (id_catalogo, id);

-- Parameters: tipo 0 general, otherwise the branch id. The column order is
-- relied on by the branch window, which copies branch 1's rows positionally.
create table t_parametros (
  tipo                     integer not null,
  nombre                   varchar(30) not null,
  descripcion              varchar(255),
  valor                    varchar(255),
  tipo_editor              integer default 1,
  grupo                    varchar(50),
  constraint pk_parametros primary key (tipo, nombre)
);
create index ix_parametros_nombre on t_parametros (nombre);

-- Company data printed on tickets, reports and invoices.
create table t_datos_generales (
  id                       integer not null,
  nombre                   varchar(100),
  calle_num                varchar(100),
  colonia                  varchar(100),
  ciudad                   varchar(100),
  estado                   varchar(100),
  cp                       varchar(10),
  tel_1                    varchar(30),
  tel_2                    varchar(30),
  fax                      varchar(30),
  rfc                      varchar(20),
  adicional_1              varchar(100),
  adicional_2              varchar(100),
  adicional_3              varchar(100),
  nota_1                   blob sub_type text,
  nota_2                   blob sub_type text,
  nota_3                   blob sub_type text,
  id_folios                integer default 0,
  logo                     blob sub_type binary,
  constraint pk_datos_generales primary key (id)
);

-- Branches and their operating state (moved by SP_INI_FIN). The programs
-- read and write the view t_sucursales (50_vistas.sql), which shows the
-- same columns with folio_cuentas brought up to the branch's last check
-- folio; here folio_cuentas is only the floor of the folio series, as last
-- written by a window or by hand.
create table t_sucursales_datos (
  id_sucursal              integer not null,
  descripcion              varchar(100),
  fecha_operacion          date,
  turno_operacion          integer default 1,
  folio_cuentas            integer default 0,
  folio_cortes             integer default 0,
  efectivo_inicial         double precision default 0,
  efectivo_maximo          double precision default 0,
  corte_caja               smallint default 1,
  corte_turno              smallint default 1,
  id_cajero                integer default 0,
  id_carta_uso             integer default 0,
  id_datos_generales       integer,
  suc_mov_vta              integer default 0,
  suc_mov_dev              integer default 0,
  constraint pk_sucursales primary key (id_sucursal)
);

-- Payment methods. The back office lists and edits only id_fp below 999.
create table t_formas_pago (
  id_fp                    integer not null,
  descripcion              varchar(100),
  permite_dar_cambio       smallint default 0,
  requiere_autorizacion    smallint default 0,
  es_informativo           smallint default 0,
  es_efectivo              smallint default 0,
  moneda_extranjera        smallint default 0,
  tipo_cambio              double precision default 1,
  requiere_referencia      smallint default 0,
  sistema                  smallint default 0,
  constraint pk_formas_pago primary key (id_fp),
  constraint ck_formas_pago_tc check (tipo_cambio <> 0)
);

-- Payment methods enabled in a branch.
create table t_sucursal_fp (
  id_sucursal              integer not null,
  id_fp                    integer not null,
  porcent_descto           double precision default 0,
  porcent_cargo            double precision default 0,
  constraint pk_sucursal_fp primary key (id_sucursal, id_fp)
);

-- Approved ranges of printed-invoice folios. folio_act is the next folio
-- SP_FOLIO_FACTURA hands out; trigger t_facturas_folios_bu keeps it from
-- going back while the range is unchanged.
create table t_facturas_folios (
  id_folios                integer not null,
  folio_ini                integer default 0,
  folio_fin                integer default 0,
  folio_act                integer,
  num_aprobacion           varchar(50),
  fecha_aprobacion         timestamp,
  folios_vigentes          smallint default 1,
  fecha_fin                date,
  cbb                      blob sub_type binary,
  logo_fact                blob sub_type binary,
  constraint pk_facturas_folios primary key (id_folios)
);

-- Products sold.
create table t_productos (
  id_producto              integer not null,
  descripcion              varchar(100),
  id_grupo                 integer,
  id_tipo                  integer,
  precio                   double precision default 0,
  precio2                  double precision default 0,
  precio3                  double precision default 0,
  costo                    double precision default 0,
  codigo_barras            varchar(40),
  id_lugar_impresion       integer,
  existencia               double precision default 0,
  requiere_nota            smallint default 0,
  imagen                   blob sub_type binary,
  constraint pk_productos primary key (id_producto)
);
create index ix_productos_codigo on t_productos (codigo_barras);
create index ix_productos_grupo on t_productos (id_grupo);

-- Sections of a menu, a tree per menu. id_seccion is unique over all menus
-- and a name is unique within its menu (the sections window finds a parent
-- by its name).
create table t_secciones_carta (
  id_carta                 integer not null,
  id_seccion               integer not null,
  descripcion              varchar(100),
  id_seccion_padre         integer default 0,
  posicion                 smallint,
  imagen                   blob sub_type binary,
  activo                   smallint default 1,
  constraint pk_secciones_carta primary key (id_carta, id_seccion),
  constraint uq_secciones_carta_id unique (id_seccion),
  constraint uq_secciones_carta_nombre unique (id_carta, descripcion)
);

-- Products placed in a menu section (fixed column order).
create table t_prod_carta (
  id_carta                 integer not null,
  id_seccion               integer not null,
  id_producto              integer not null,
  posicion                 integer,
  activo                   smallint default 1,
  constraint pk_prod_carta primary key (id_carta, id_seccion, id_producto)
);
create index ix_prod_carta_producto on t_prod_carta (id_producto);

-- Options offered for a product group (op_gpo_prod 0) or a product (1).
create table t_opcion_gpo_prod (
  op_gpo_prod              smallint not null,
  id_gpo_prod              integer not null,
  id_opcion                integer not null,
  id_sucursal              integer not null,
  cantidad                 double precision default 1,
  precio                   double precision default 0,
  constraint pk_opcion_gpo_prod primary key (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal)
);

-- Customers.
create table t_clientes (
  id_cliente               integer not null,
  nombre                   varchar(40),
  a_paterno                varchar(40),
  a_materno                varchar(40),
  sexo                     varchar(1),
  nacionalidad             varchar(40),
  fecha_nacimiento         date,
  rfc                      varchar(15),
  curp                     varchar(18),
  correo_e                 varchar(100),
  id_tarjeta_descto        integer default 0,
  calle_num                varchar(100),
  entre_calles             varchar(100),
  colonia                  varchar(50),
  ciudad                   varchar(50),
  estado                   varchar(50),
  cp                       varchar(5),
  telefono                 varchar(20),
  fax                      varchar(20),
  observaciones            blob sub_type text,
  credito_asignado         double precision default 0,
  credito_utilizado        double precision default 0,
  credito_activo           smallint default 0,
  codigo_tarjeta           varchar(40),
  constraint pk_clientes primary key (id_cliente)
);
create index ix_clientes_tarjeta on t_clientes (codigo_tarjeta);
create index ix_clientes_telefono on t_clientes (telefono);
create index ix_clientes_rfc on t_clientes (rfc);
commit;
