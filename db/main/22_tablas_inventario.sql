-- BDD_VD.FDB: inventory. Stock (t_existencias) is held in portions of an
-- article within a warehouse period (periodo, anio); movement lines
-- (t_mov_det) hold quantities and unit costs in purchase units.

-- Inventory articles. porciones = portions per purchase unit.
create table t_articulos (
  id_articulo              integer not null,
  descripcion              varchar(100),
  id_grupo                 integer,
  id_unidad                integer,
  porciones                double precision default 1,
  id_unidad_porc           integer,
  id_porcent_imptos        integer,
  porcent_merma            double precision default 0,
  codigo_barras            varchar(40),
  id_almacen               integer,
  minimo                   double precision default 0,
  reorden                  double precision default 0,
  maximo                   double precision default 0,
  precio_venta_1           double precision default 0,
  precio_venta_2           double precision default 0,
  precio_venta_3           double precision default 0,
  constraint pk_articulos primary key (id_articulo)
);
create index ix_articulos_codigo on t_articulos (codigo_barras);

-- Suppliers.
create table t_proveedores (
  id_prov                  integer not null,
  nombre                   varchar(100),
  direccion                varchar(255),
  telefono                 varchar(30),
  fax                      varchar(30),
  contacto                 varchar(100),
  constraint pk_proveedores primary key (id_prov)
);

-- Recipe lines (es_producto 1: of a product, or of an option when
-- prod_opcion is 1) and kit lines (es_producto 0, id_prod = kit article).
-- A product and an option, or a product and a kit, may share a number, so
-- the row kind is part of the key.
create table t_recetas (
  id_suc                   integer not null,
  id_prod                  integer not null,
  id_art                   integer not null,
  cantidad                 double precision default 0,
  id_alm                   integer,
  prod_opcion              smallint default 0 not null,
  es_producto              smallint default 1 not null,
  sub_receta               smallint default 0,
  constraint pk_recetas primary key (id_suc, id_prod, id_art, prod_opcion, es_producto)
);
create index ix_recetas_prod on t_recetas (id_prod);
create index ix_recetas_art on t_recetas (id_art);

-- Stock movement header: id_tipo_mov 1 entry, 2 exit, 3 transfer,
-- 4 direct entry; estatus 'A' being edited, 'C' closed.
create table t_mov_enc (
  mov                      integer not null,
  fecha                    date,
  periodo                  smallint,
  anio                     integer,
  id_tipo_mov              smallint,
  id_prov                  integer default 0,
  id_alm                   integer default 0,
  id_alm_dest              integer default 0,
  referencia               varchar(255),
  importe_imptos           double precision default 0,
  importe_total            double precision default 0,
  estatus                  varchar(1),
  constraint pk_mov_enc primary key (mov)
);
create index ix_mov_enc_periodo on t_mov_enc (anio, periodo);

-- Stock movement line: id_tipo_mov 1 in, 2 out; quantities and costs in
-- purchase units.
-- Key (mov, partida). The stock movement window writes the lines of a new
-- movement with mov 0 and renumbers them when it saves; two users typing new
-- movements at once both have a line (0, 1) in their open transactions. So
-- the key is the unique index ux_mov_det_llave, which holds every line of a
-- numbered movement and leaves the provisional lines (mov 0) out.
create table t_mov_det (
  mov                      integer not null,
  partida                  integer not null,
  id_tipo_mov              smallint,
  id_alm                   integer,
  id_art                   integer,
  exist_ini                double precision,
  cant                     double precision,
  costo_unitario           double precision,
  importe_imptos           double precision,
  importe                  double precision,
  exist_nva                double precision,
  referencia               varchar(255)
);
create unique index ux_mov_det_llave on t_mov_det computed by (
  case when mov <> 0 then mov || '/' || partida end
);
create index ix_mov_det_mov on t_mov_det (mov, partida);
create index ix_mov_det_art on t_mov_det (id_art);

-- Stock of one article in one warehouse in one warehouse period, in
-- portions; costs per portion.
create table t_existencias (
  periodo                  smallint not null,
  anio                     integer not null,
  id_alm                   integer not null,
  id_art                   integer not null,
  existencia               double precision default 0,
  exist_ini                double precision default 0,
  costo_inicial            double precision,
  costo_promedio           double precision,
  costo_actual             double precision,
  ent_periodo              double precision default 0,
  sal_periodo              double precision default 0,
  fecha_ult_ent            date,
  fecha_ult_sal            date,
  id_prov                  integer default 0,
  minimo                   double precision,
  maximo                   double precision,
  reorden                  double precision,
  constraint pk_existencias primary key (periodo, anio, id_alm, id_art)
);
create index ix_existencias_art on t_existencias (id_art);
commit;
