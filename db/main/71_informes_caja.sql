-- BDD_VD.FDB: what the cashier's reports of the running operating day read
-- besides the live tables: the tips per waiter and their pool, the products
-- sold, and the options sold with the products that carried them.
-- db/README.md gives their definitions. Every amount treats a null
-- percentage, total or tip as 0.

set term ^ ;

-- Tips per waiter: one row per paid ('C') check of the branch in the turn
-- whose waiter id lies in the range, ordered by waiter and folio. S_TOTAL
-- is the check total with its discount and charge (total - total *
-- porcent_descto / 100 + total * porcent_cargo / 100).
create procedure sp_rep_meseros (id_sucursal integer, turno smallint, mesero_ini integer, mesero_fin integer)
returns (s_id_mesero integer, s_mesero varchar(100), s_folio integer, s_mesa varchar(8),
         s_comensales integer, s_total double precision, s_propina double precision)
as
declare total double precision;
declare pd double precision;
declare pc double precision;
begin
  for select e.id_mesero, e.mesero, e.folio, e.mesa, coalesce(e.comensales, 0),
             coalesce(e.total, 0), coalesce(e.porcent_descto, 0), coalesce(e.porcent_cargo, 0),
             coalesce(e.propina, 0)
        from t_cuentas_enc e
       where e.id_sucursal = :id_sucursal and e.turno = :turno and e.estado_actual = 'C'
         and e.id_mesero between :mesero_ini and :mesero_fin
       order by e.id_mesero, e.folio
        into :s_id_mesero, :s_mesero, :s_folio, :s_mesa, :s_comensales, :total, :pd, :pc, :s_propina
  do
  begin
    s_total = total - total * pd / 100.00 + total * pc / 100.00;
    suspend;
  end
end^

-- The tip pool: one row per waiter of the range with paid checks in the
-- turn, ordered by waiter. S_TOTAL is the waiter's sales (as S_TOTAL of
-- sp_rep_meseros); the tips of all those checks are pooled and shared in
-- equal parts rounded to cents, the last waiter taking the odd cents so
-- that the shares add up to the pool.
create procedure sp_pool (id_sucursal integer, turno smallint, mesero_ini integer, mesero_fin integer)
returns (s_id_mesero integer, s_mesero varchar(100), s_total double precision, s_pool double precision)
as
declare pool numeric(18,2);
declare parte numeric(18,2);
declare repartido numeric(18,2);
declare n integer;
declare i integer;
begin
  select coalesce(sum(coalesce(e.propina, 0)), 0), count(distinct e.id_mesero)
    from t_cuentas_enc e
   where e.id_sucursal = :id_sucursal and e.turno = :turno and e.estado_actual = 'C'
     and e.id_mesero between :mesero_ini and :mesero_fin
    into :pool, :n;
  if (n = 0) then
    exit;
  parte = cast(pool / n as numeric(18,2));
  repartido = 0;
  i = 0;
  for select e.id_mesero, max(e.mesero),
             sum(coalesce(e.total, 0) - coalesce(e.total, 0) * coalesce(e.porcent_descto, 0) / 100.00
                 + coalesce(e.total, 0) * coalesce(e.porcent_cargo, 0) / 100.00)
        from t_cuentas_enc e
       where e.id_sucursal = :id_sucursal and e.turno = :turno and e.estado_actual = 'C'
         and e.id_mesero between :mesero_ini and :mesero_fin
       group by e.id_mesero
       order by e.id_mesero
        into :s_id_mesero, :s_mesero, :s_total
  do
  begin
    i = i + 1;
    if (i = n) then
      s_pool = pool - repartido;
    else
      s_pool = parte;
    repartido = repartido + parte;
    suspend;
  end
end^

-- Products sold: the lines still on the paid ('C') checks of the branch on
-- that date within the turn range (not cancelled, quantity above 0), one
-- row per product with its group, the check's work area (catalogue 9) and
-- the group's parent, ordered by area, group and description.
create procedure sp_prod_vendidos (id_sucursal integer, fecha date, turno_ini smallint, turno_fin smallint)
returns (s_id_producto integer, s_descripcion varchar(100), s_id_grupo integer, s_grupo varchar(100),
         s_id_area integer, s_area varchar(100), s_id_gpo_padre integer, s_gpo_padre varchar(100),
         s_cantidad double precision, s_importe double precision)
as
begin
  for select d.id_producto, p.descripcion, coalesce(p.id_grupo, 0), g.descripcion,
             coalesce(e.id_area, 0), a.descripcion, coalesce(g.id_grupo_padre, 0), g.grupo_padre,
             sum(d.cantidad), sum(coalesce(d.importe, 0))
        from t_cuentas_enc e
        join t_cuentas_det d on d.id_sucursal = e.id_sucursal and d.folio = e.folio
        left join t_productos p on p.id_producto = d.id_producto
        left join v_grupos g on g.id = p.id_grupo
        left join t_catalogos a on a.id_catalogo = 9 and a.id = e.id_area
       where e.id_sucursal = :id_sucursal and e.fecha = :fecha and e.turno between :turno_ini and :turno_fin
         and e.estado_actual = 'C' and d.estado_actual <> 'X' and d.cantidad > 0
       group by 1, 2, 3, 4, 5, 6, 7, 8
       order by 5, 3, 2
        into :s_id_producto, :s_descripcion, :s_id_grupo, :s_grupo, :s_id_area, :s_area,
             :s_id_gpo_padre, :s_gpo_padre, :s_cantidad, :s_importe
  do
    suspend;
end^

set term ; ^

-- Options sold with the products they were ordered with: per branch, turn,
-- option and product, the quantity of the option on lines that are not
-- cancelled, of checks that are not cancelled.
create view v_opciones_ctas (id_sucursal, turno, id_opcion, opcion, id_producto, producto, cantidad) as
select e.id_sucursal, e.turno, o.id_opcion, max(o.descripcion), d.id_producto, max(p.descripcion),
       sum(o.cantidad)
  from t_cuentas_det_op o
  join t_cuentas_det d
    on d.id_sucursal = o.id_sucursal and d.folio = o.folio and d.comanda = o.comanda and d.partida = o.partida
  join t_cuentas_enc e on e.id_sucursal = o.id_sucursal and e.folio = o.folio
  left join t_productos p on p.id_producto = d.id_producto
 where coalesce(o.cantidad, 0) > 0 and d.estado_actual <> 'X' and e.estado_actual <> 'X'
 group by e.id_sucursal, e.turno, o.id_opcion, d.id_producto;

commit;
