-- BDD_VD.FDB: what the cashier's cuts read: the rows of a cash cut and the
-- daily interface file of the day cut (the products sold, whole or split by
-- work area). db/README.md gives their definitions.

-- The cut reads a turn's checks and cash movements of one branch; the
-- interface file and the day cut's checks read the day's checks.
create index ix_cuentas_enc_turno on t_cuentas_enc (id_sucursal, turno);
create index ix_cuentas_enc_fecha on t_cuentas_enc (id_sucursal, fecha);
-- The day cut looks for lines that have not reached the head office (rare
-- states among the day's lines).
create index ix_cuentas_det_estado on t_cuentas_det (estado_actual);
create index ix_mov_caja_turno on t_mov_caja (id_sucursal, turno);

set term ^ ;

-- The rows of a cash cut of one branch and turn: one row per cashier and
-- payment method (tipo 0) of the turn's checks, then one per cashier and
-- cash-movement kind (tipo 1) of the turn's movements, ordered by cashier,
-- tipo and id. A check's tip and diners count once, on its payment line 1;
-- cash and informative methods are summed apart; a cancelled check counts
-- nothing. Movements are signed (outflows negative) and split into inflows
-- and outflows. Amounts are summed as stored (double precision); the front
-- converts each once.
create procedure sp_corte_caja (e_id_sucursal integer, e_turno integer)
returns (id_fp integer, descripcion varchar(100), id_cajero integer, cajero varchar(100),
         tipo smallint, propina double precision, personas integer,
         efectivo double precision, info double precision, importe double precision,
         venta double precision, entradas double precision, salidas double precision)
as
begin
  for select fp.id_fp, f.descripcion, e.id_cajero, e.cajero, 0,
             sum(case when fp.partida = 1 then coalesce(e.propina, 0) else 0 end),
             sum(case when fp.partida = 1 then coalesce(e.comensales, 0) else 0 end),
             sum(case when f.es_efectivo = 1 then coalesce(fp.importe_mn, 0) else 0 end),
             sum(case when f.es_informativo = 1 then coalesce(fp.importe_mn, 0) else 0 end),
             sum(case when coalesce(f.es_informativo, 0) = 0 then coalesce(fp.importe_mn, 0) else 0 end),
             sum(coalesce(fp.importe_mn, 0)), 0, 0
        from t_cuentas_enc e
        join t_cuentas_fp fp on fp.id_sucursal = e.id_sucursal and fp.folio = e.folio
        join t_formas_pago f on f.id_fp = fp.id_fp
       where e.id_sucursal = :e_id_sucursal and e.turno = :e_turno
         and e.estado_actual <> 'X'
       group by fp.id_fp, f.descripcion, e.id_cajero, e.cajero
      union all
      select m.id_mov, c.descripcion, m.id_cajero, m.cajero, 1, 0, 0, 0, 0,
             sum(coalesce(m.importe, 0)), 0,
             sum(case when m.importe > 0 then m.importe else 0 end),
             sum(case when m.importe < 0 then m.importe else 0 end)
        from t_mov_caja m
        join t_catalogos c on c.id_catalogo = 14 and c.id = m.id_mov
       where m.id_sucursal = :e_id_sucursal and m.turno = :e_turno
       group by m.id_mov, c.descripcion, m.id_cajero, m.cajero
       order by 3, 5, 1
      into :id_fp, :descripcion, :id_cajero, :cajero, :tipo, :propina, :personas,
           :efectivo, :info, :importe, :venta, :entradas, :salidas
  do
    suspend;
end^

-- The turns of a branch's operating day that a day cut prints: those of its
-- checks and those of its cash movements (a turn may have movements only),
-- in turn order.
create procedure sp_turnos_dia (e_id_sucursal integer, e_fecha date)
returns (id_turno integer)
as
begin
  for select turno from t_cuentas_enc where id_sucursal = :e_id_sucursal and fecha = :e_fecha
      union
      select turno from t_mov_caja where id_sucursal = :e_id_sucursal and fecha = :e_fecha
      order by 1
      into :id_turno
  do
    if (id_turno is not null) then
      suspend;
end^

-- The rows of the daily interface file of a branch's day: the products
-- sold on its paid checks, one row per product and price (the quantity
-- still on the check: sold less cancelled; cancelled and moved lines left
-- out), each followed by the options chosen for that product, one row per
-- option and con/sin (quantity the number of times chosen, price and amount
-- 0). With e_por_area 1 the rows are made and ordered per work area of the
-- check first (a_id_area); otherwise a_id_area is 0. e_historico 0 reads
-- the live tables (the open day), 1 the history tables (a closed day).
create procedure sp_interfaz_filas (e_id_sucursal integer, e_fecha date, e_historico smallint,
                                    e_por_area smallint)
returns (a_id_area integer, a_id_producto integer, a_descripcion varchar(100),
         a_cantidad numeric(18,4), a_precio numeric(18,2), a_importe numeric(18,2),
         a_con_sin smallint, a_id_opcion integer)
as
  declare variable orden smallint;
begin
  if (coalesce(e_historico, 0) = 0) then
    for select g.area, g.id_producto, p.descripcion, 0, g.cantidad, g.precio, g.importe, 0, 0
          from (select case when :e_por_area = 1 then coalesce(e.id_area, 0) else 0 end as area,
                       d.id_producto, d.precio,
                       sum(d.cantidad - coalesce(d.cantidad_cancelada, 0)) as cantidad,
                       sum(d.importe) as importe
                  from t_cuentas_enc e
                  join t_cuentas_det d on d.id_sucursal = e.id_sucursal and d.folio = e.folio
                 where e.id_sucursal = :e_id_sucursal and e.fecha = :e_fecha and e.estado_actual = 'C'
                   and d.estado_actual not in ('X', 'M')
                 group by 1, 2, 3) g
          left join t_productos p on p.id_producto = g.id_producto
         where g.cantidad <> 0
        union all
        select case when :e_por_area = 1 then coalesce(e.id_area, 0) else 0 end, d.id_producto,
               o.descripcion, 1, sum(coalesce(o.cantidad, 1)), 0, 0, o.con_sin, o.id_opcion
          from t_cuentas_det_op o
          join t_cuentas_det d on d.id_sucursal = o.id_sucursal and d.folio = o.folio
                              and d.comanda = o.comanda and d.partida = o.partida
          join t_cuentas_enc e on e.id_sucursal = d.id_sucursal and e.folio = d.folio
         where o.id_sucursal = :e_id_sucursal and e.fecha = :e_fecha and e.estado_actual = 'C'
           and d.estado_actual not in ('X', 'M')
         group by 1, 2, 3, 8, 9
         order by 1, 2, 4, 6, 9, 8
        into :a_id_area, :a_id_producto, :a_descripcion, :orden, :a_cantidad, :a_precio,
             :a_importe, :a_con_sin, :a_id_opcion
    do
      suspend;
  else
    for select g.area, g.id_producto, p.descripcion, 0, g.cantidad, g.precio, g.importe, 0, 0
          from (select case when :e_por_area = 1 then coalesce(e.id_area, 0) else 0 end as area,
                       d.id_producto, d.precio,
                       sum(d.cantidad - coalesce(d.cantidad_cancelada, 0)) as cantidad,
                       sum(d.importe) as importe
                  from t_cuentas_enc_h e
                  join t_cuentas_det_h d on d.id_sucursal = e.id_sucursal and d.folio = e.folio
                 where e.id_sucursal = :e_id_sucursal and e.fecha = :e_fecha and e.estado_actual = 'C'
                   and d.estado_actual not in ('X', 'M')
                 group by 1, 2, 3) g
          left join t_productos p on p.id_producto = g.id_producto
         where g.cantidad <> 0
        union all
        select case when :e_por_area = 1 then coalesce(e.id_area, 0) else 0 end, d.id_producto,
               o.descripcion, 1, sum(coalesce(o.cantidad, 1)), 0, 0, o.con_sin, o.id_opcion
          from t_cuentas_det_op_h o
          join t_cuentas_det_h d on d.id_sucursal = o.id_sucursal and d.folio = o.folio
                                and d.comanda = o.comanda and d.partida = o.partida
          join t_cuentas_enc_h e on e.id_sucursal = d.id_sucursal and e.folio = d.folio
         where o.id_sucursal = :e_id_sucursal and e.fecha = :e_fecha and e.estado_actual = 'C'
           and d.estado_actual not in ('X', 'M')
         group by 1, 2, 3, 8, 9
         order by 1, 2, 4, 6, 9, 8
        into :a_id_area, :a_id_producto, :a_descripcion, :orden, :a_cantidad, :a_precio,
             :a_importe, :a_con_sin, :a_id_opcion
    do
      suspend;
end^

-- The daily interface file of a branch's day (the rows above, the whole
-- branch): S_FECHA is the day, S_ID_SUCURSAL the branch.
create procedure sp_interfaz (id_sucursal integer, fecha date, historico smallint)
returns (s_fecha date, s_id_producto integer, s_descripcion varchar(100),
         s_cantidad numeric(18,4), s_precio numeric(18,2), s_importe numeric(18,2),
         s_id_sucursal integer, s_con_sin smallint, s_id_opcion integer)
as
begin
  for select a_id_producto, a_descripcion, a_cantidad, a_precio, a_importe, a_con_sin, a_id_opcion
        from sp_interfaz_filas(:id_sucursal, :fecha, :historico, 0)
      into :s_id_producto, :s_descripcion, :s_cantidad, :s_precio, :s_importe, :s_con_sin, :s_id_opcion
  do
  begin
    s_fecha = fecha;
    s_id_sucursal = id_sucursal;
    suspend;
  end
end^

-- The same file split by work area: the rows of each area of the checks
-- (catalogue 9) together, in area order, a product sold in two areas
-- appearing once in each.
create procedure sp_interfaz_areas (id_sucursal integer, fecha date, historico smallint)
returns (s_fecha date, s_id_producto integer, s_descripcion varchar(100),
         s_cantidad numeric(18,4), s_precio numeric(18,2), s_importe numeric(18,2),
         s_id_sucursal integer, s_con_sin smallint, s_id_opcion integer)
as
begin
  for select a_id_producto, a_descripcion, a_cantidad, a_precio, a_importe, a_con_sin, a_id_opcion
        from sp_interfaz_filas(:id_sucursal, :fecha, :historico, 1)
      into :s_id_producto, :s_descripcion, :s_cantidad, :s_precio, :s_importe, :s_con_sin, :s_id_opcion
  do
  begin
    s_fecha = fecha;
    s_id_sucursal = id_sucursal;
    suspend;
  end
end^

set term ; ^
commit;
