-- A demo database made by an earlier version takes the demo data this version
-- added (db/upgrade-database.sh --demo). Each row is inserted only when it is
-- missing, so running it again changes nothing.

-- Product 110 is also article 110: a counter sale or a return of it moves the
-- article's stock (one piece a portion, 120 in warehouse 1).
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
select 110, 'AGUA NATURAL 600 ML', 20, 1, 18, 18, 18, 6, '110', 2, 0, 0
  from rdb$database where not exists (select 1 from t_productos where id_producto = 110);
insert into t_articulos
select 110, 'AGUA NATURAL 600 ML', 33, 1, 1, 1, 1, 0, '110', 1, 24, 48, 120, 18, 18, 18
  from rdb$database where not exists (select 1 from t_articulos where id_articulo = 110);
insert into t_existencias (periodo, anio, id_alm, id_art, existencia, exist_ini,
                           costo_inicial, costo_promedio, costo_actual, ent_periodo,
                           sal_periodo, fecha_ult_ent, fecha_ult_sal, id_prov,
                           minimo, maximo, reorden)
select pa.s_periodo, pa.s_anio, 1, a.id_articulo, 120, 120, 6.0, 6.0, 6.0, 0, 0, current_date, null, 2,
       a.minimo * a.porciones, a.maximo * a.porciones, a.reorden * a.porciones
  from sp_periodo_almacen pa
  join t_articulos a on a.id_articulo = 110
 where not exists (select 1 from t_existencias e
                    where e.periodo = pa.s_periodo and e.anio = pa.s_anio and e.id_alm = 1 and e.id_art = 110);
commit;

-- The salsa kit's lines are in each article's portion unit (grams), no longer
-- in purchase units (kilograms).
update t_recetas set cantidad = 800
 where id_suc = 1 and id_prod = 107 and id_art = 108 and sub_receta = 1 and cantidad = 0.8;
update t_recetas set cantidad = 100
 where id_suc = 1 and id_prod = 107 and id_art = 109 and sub_receta = 1 and cantidad = 0.1;
commit;
