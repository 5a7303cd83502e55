-- BDD_VD.FDB: the view t_sucursales, which the programs read and write as
-- the branches' table, and the read-only views the programs list from.

-- Branches. folio_cuentas is shown as the branch's last check folio: the
-- higher of the stored floor and the last folio handed out. SP_NVO_FOLIO
-- takes folios from a sequence and never writes the branch row, so a
-- terminal that holds the row (a cut, the back office editing the branch)
-- never keeps a folio waiting, and the value shown is still current.
-- Writes go to t_sucursales_datos through the triggers below: a
-- folio_cuentas written there is the floor of the series (a higher value
-- starts a higher series; an older value written back by a window does not
-- move the series back).
create view t_sucursales (id_sucursal, descripcion, fecha_operacion, turno_operacion,
                          folio_cuentas, folio_cortes, efectivo_inicial, efectivo_maximo,
                          corte_caja, corte_turno, id_cajero, id_carta_uso,
                          id_datos_generales, suc_mov_vta, suc_mov_dev) as
select id_sucursal, descripcion, fecha_operacion, turno_operacion,
       cast(maxvalue(coalesce(folio_cuentas, 0), f_ultimo_folio(id_sucursal)) as integer),
       folio_cortes, efectivo_inicial, efectivo_maximo,
       corte_caja, corte_turno, id_cajero, id_carta_uso,
       id_datos_generales, suc_mov_vta, suc_mov_dev
  from t_sucursales_datos;

set term ^ ;

create trigger t_sucursales_bi for t_sucursales
active before insert position 0
as
begin
  insert into t_sucursales_datos (
    id_sucursal, descripcion, fecha_operacion, turno_operacion, folio_cuentas,
    folio_cortes, efectivo_inicial, efectivo_maximo, corte_caja, corte_turno,
    id_cajero, id_carta_uso, id_datos_generales, suc_mov_vta, suc_mov_dev)
  values (
    new.id_sucursal, new.descripcion, new.fecha_operacion,
    coalesce(new.turno_operacion, 1), coalesce(new.folio_cuentas, 0),
    coalesce(new.folio_cortes, 0), coalesce(new.efectivo_inicial, 0),
    coalesce(new.efectivo_maximo, 0), coalesce(new.corte_caja, 1),
    coalesce(new.corte_turno, 1), coalesce(new.id_cajero, 0),
    coalesce(new.id_carta_uso, 0), new.id_datos_generales,
    coalesce(new.suc_mov_vta, 0), coalesce(new.suc_mov_dev, 0));
end^

create trigger t_sucursales_bu for t_sucursales
active before update position 0
as
begin
  update t_sucursales_datos
     set id_sucursal = new.id_sucursal, descripcion = new.descripcion,
         fecha_operacion = new.fecha_operacion, turno_operacion = new.turno_operacion,
         folio_cuentas = new.folio_cuentas, folio_cortes = new.folio_cortes,
         efectivo_inicial = new.efectivo_inicial, efectivo_maximo = new.efectivo_maximo,
         corte_caja = new.corte_caja, corte_turno = new.corte_turno,
         id_cajero = new.id_cajero, id_carta_uso = new.id_carta_uso,
         id_datos_generales = new.id_datos_generales,
         suc_mov_vta = new.suc_mov_vta, suc_mov_dev = new.suc_mov_dev
   where id_sucursal = old.id_sucursal;
end^

create trigger t_sucursales_bd for t_sucursales
active before delete position 0
as
begin
  delete from t_sucursales_datos where id_sucursal = old.id_sucursal;
end^

set term ; ^


-- Product groups with their parent (catalogue 1).
create view v_grupos (id, descripcion, id_grupo_padre, grupo_padre) as
select g.id, g.descripcion, cast(coalesce(g.num_1, 0) as integer),
       case when coalesce(g.num_1, 0) = 0 then 'GRUPO INICIAL' else p.descripcion end
  from t_catalogos g
  left join t_catalogos p
    on p.id_catalogo = 1 and p.id = g.num_1 and g.num_1 <> 0
 where g.id_catalogo = 1;

-- Menu sections with their parent's name.
create view v_secciones (id_carta, id_seccion, descripcion, posicion,
                         id_seccion_padre, seccion_padre, activo) as
select s.id_carta, s.id_seccion, s.descripcion, s.posicion,
       coalesce(s.id_seccion_padre, 0),
       case when coalesce(s.id_seccion_padre, 0) = 0 then 'INICIO' else p.descripcion end,
       s.activo
  from t_secciones_carta s
  left join t_secciones_carta p
    on p.id_carta = s.id_carta and p.id_seccion = s.id_seccion_padre;

-- Products with the names of their group, unit and print location (a print
-- location key lives in catalogue 3 or 4, never in both).
create view v_productos (id_producto, descripcion, grupo, tipo, precio, precio2,
                         precio3, costo, lugar_impresion) as
select p.id_producto, p.descripcion, g.descripcion, u.descripcion, p.precio,
       p.precio2, p.precio3, p.costo, l.descripcion
  from t_productos p
  left join t_catalogos g on g.id_catalogo = 1 and g.id = p.id_grupo
  left join t_catalogos u on u.id_catalogo = 2 and u.id = p.id_tipo
  left join t_catalogos l on l.id_catalogo in (3, 4) and l.id = p.id_lugar_impresion;

-- Products with the top-level group of their group's branch of the tree
-- (in the usual two-level tree: the parent of the product's group). A
-- product whose group is not reachable from a top-level group gets nulls.
create view v_prod_gpo_padre (id_producto, id_grupo, grupo) as
with recursive raiz (id, id_raiz, nivel) as (
  select g.id, g.id, 0
    from t_catalogos g
   where g.id_catalogo = 1 and coalesce(g.num_1, 0) = 0
  union all
  select h.id, r.id_raiz, r.nivel + 1
    from t_catalogos h
    join raiz r on h.num_1 = r.id
   where h.id_catalogo = 1 and h.id <> r.id and r.nivel < 30
)
select p.id_producto, r.id_raiz, t.descripcion
  from t_productos p
  left join raiz r on r.id = p.id_grupo
  left join t_catalogos t on t.id_catalogo = 1 and t.id = r.id_raiz;

-- Customers with full name and available credit.
create view v_clientes (id_cliente, nombre_completo, rfc, telefono, correo_e,
                        credito_asignado, credito_disponible, credito_activo) as
select c.id_cliente,
       trim(coalesce(c.nombre, '') || ' ' || coalesce(c.a_paterno, '') || ' ' ||
            coalesce(c.a_materno, '')),
       c.rfc, c.telefono, c.correo_e, c.credito_asignado,
       coalesce(c.credito_asignado, 0) - coalesce(c.credito_utilizado, 0),
       c.credito_activo
  from t_clientes c;

-- Articles with the names of their group, units and entry warehouse.
-- ultimo_costo: cost of one purchase unit at the latest entry of the
-- warehouse period (any warehouse), 0 when the article has no cost yet.
create view v_articulos (id_articulo, descripcion, id_grupo, grupo, unidad,
                         porciones, id_unidad_porc, unidad_porcion, precio_1,
                         precio_2, precio_3, almacen, reorden, maximo,
                         codigo_barras, ultimo_costo) as
select a.id_articulo, a.descripcion, a.id_grupo, g.descripcion, u.descripcion,
       a.porciones, a.id_unidad_porc, up.descripcion, a.precio_venta_1,
       a.precio_venta_2, a.precio_venta_3, al.descripcion, a.reorden, a.maximo,
       a.codigo_barras,
       coalesce((select first 1 e.costo_actual * a.porciones
                   from t_existencias e
                  where e.periodo = pa.s_periodo and e.anio = pa.s_anio
                    and e.id_art = a.id_articulo and e.costo_actual is not null
                  order by e.fecha_ult_ent desc nulls last), 0)
  from t_articulos a
 cross join sp_periodo_almacen pa
  left join t_catalogos g on g.id_catalogo = 1 and g.id = a.id_grupo
  left join t_catalogos u on u.id_catalogo = 2 and u.id = a.id_unidad
  left join t_catalogos up on up.id_catalogo = 2 and up.id = a.id_unidad_porc
  left join t_catalogos al on al.id_catalogo = 11 and al.id = a.id_almacen;

-- Stock of the warehouse period in PURCHASE units (stock / porciones), the
-- unit the physical count is typed in and the unit SP_GENERA_MOVTOS takes.
-- Besides the stock rows, every plain article (not a kit) is listed in its
-- entry warehouse with 0 when it has no stock row there yet, so it can be
-- counted.
create view v_inventario (id_alm, almacen, grupo, id_art, articulo, unidad,
                          existencia) as
select e.id_alm, al.descripcion, g.descripcion, e.id_art, a.descripcion,
       u.descripcion, coalesce(e.existencia, 0) / a.porciones
  from sp_periodo_almacen pa
  join t_existencias e on e.periodo = pa.s_periodo and e.anio = pa.s_anio
  join t_articulos a on a.id_articulo = e.id_art
  left join t_catalogos al on al.id_catalogo = 11 and al.id = e.id_alm
  left join t_catalogos g on g.id_catalogo = 1 and g.id = a.id_grupo
  left join t_catalogos u on u.id_catalogo = 2 and u.id = a.id_unidad
union all
select a.id_almacen, al.descripcion, g.descripcion, a.id_articulo, a.descripcion,
       u.descripcion, cast(0 as double precision)
  from sp_periodo_almacen pa
  join t_articulos a on coalesce(a.id_almacen, 0) <> 0
  left join t_catalogos al on al.id_catalogo = 11 and al.id = a.id_almacen
  left join t_catalogos g on g.id_catalogo = 1 and g.id = a.id_grupo
  left join t_catalogos u on u.id_catalogo = 2 and u.id = a.id_unidad
 where not exists (select 1 from t_existencias e
                    where e.periodo = pa.s_periodo and e.anio = pa.s_anio
                      and e.id_alm = a.id_almacen and e.id_art = a.id_articulo)
   and not exists (select 1 from t_parametros k
                    where k.nombre = 'GPO_SUBRECETAS' and k.tipo = 0
                      and trim(k.valor) = cast(a.id_grupo as varchar(11)));

-- Stock movements of the warehouse period, with names instead of ids.
create view v_mov_periodo (mov, id_tipo_mov, estatus, fecha, almacen, almacen_dest,
                           referencia, imptos, total, proveedor) as
select m.mov, m.id_tipo_mov, m.estatus, m.fecha, a.descripcion, d.descripcion,
       m.referencia, m.importe_imptos, m.importe_total, p.nombre
  from sp_periodo_almacen pa
  join t_mov_enc m on m.periodo = pa.s_periodo and m.anio = pa.s_anio
  left join t_catalogos a on a.id_catalogo = 11 and a.id = m.id_alm
  left join t_catalogos d on d.id_catalogo = 11 and d.id = m.id_alm_dest
  left join t_proveedores p on p.id_prov = m.id_prov;

-- How the front discharges a sold product that is an article: id_alm 0 for
-- a kit (an article of the GPO_SUBRECETAS group: its kit lines are
-- discharged instead), otherwise the article's entry warehouse, or -1 when
-- it has none (still a plain article, never 0). Products that are not
-- articles have no row.
create view v_articulos_vta (id_prod, id_alm) as
select a.id_articulo,
       case
         when exists (select 1 from t_parametros k
                       where k.nombre = 'GPO_SUBRECETAS' and k.tipo = 0
                         and trim(k.valor) = cast(a.id_grupo as varchar(11))) then 0
         when coalesce(a.id_almacen, 0) <> 0 then a.id_almacen
         else -1
       end
  from t_articulos a;
commit;
