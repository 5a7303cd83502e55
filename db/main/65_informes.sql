-- BDD_VD.FDB: what the back office's sales-history reports read besides the
-- history tables themselves: an index that reads the closed days by date
-- for one branch or for all of them, and three selectable procedures (the
-- cashier report's rows, a check's products and its payment methods as one
-- text each). db/README.md gives their definitions.

-- Every report reads the headers of a date range, for one branch or for a
-- range of branches ("Todas"). ix_cuentas_enc_h_fecha (id_sucursal, fecha)
-- serves one branch; with a range of branches only its first segment would
-- be used, so this one reads by date first.
create index ix_cuentas_enc_h_fecha_suc on t_cuentas_enc_h (fecha, id_sucursal);

set term ^ ;

-- The cashier report of one branch and day: one row per payment line of
-- each paid ('C') or cancelled ('X') check, the check's columns repeated on
-- every row of the check; a check without payments gives one row with the
-- payment columns null. Sales are split by the top group of the product
-- (v_prod_gpo_padre): group 1 food, group 2 drinks, the rest others, over
-- the lines still on the check. Discount and charge are the check's
-- percentages of its total (null counts 0); S_TOTAL = total - discount +
-- charge; with DESGLOSA_IMPTOS 1 S_IMPTOS is the tax contained in S_TOTAL at
-- the check's rate, else 0. A cancelled check shows its data with every
-- amount and its diners 0, so that the sums are the day's income and
-- diners, as in the cash cut.
create procedure sp_rep_cajeros (id_sucursal integer, fecha date, desglosa_imptos smallint)
returns (s_id_cajero integer, s_cajero varchar(100), s_folio integer, s_turno integer,
         s_estado_actual varchar(1), s_mesa varchar(8), s_id_mesero integer, s_mesero varchar(100),
         s_num_imp integer, s_comensales integer, s_alim double precision, s_bebi double precision,
         s_otro double precision, s_desctos double precision, s_cargos double precision,
         s_imptos double precision, s_total double precision, s_propina double precision,
         s_id_fp integer, s_fp varchar(100), s_observaciones varchar(100), s_importe double precision)
as
declare total double precision;
declare pd double precision;
declare pc double precision;
declare imp double precision;
declare n integer;
begin
  for select e.id_cajero, e.cajero, e.folio, e.turno, e.estado_actual, e.mesa, e.id_mesero, e.mesero,
             coalesce(e.veces_impresa, 0), coalesce(e.comensales, 0), coalesce(e.total, 0),
             coalesce(e.propina, 0), coalesce(e.porcent_descto, 0), coalesce(e.porcent_cargo, 0),
             coalesce(e.impuestos, 0)
        from t_cuentas_enc_h e
       where e.id_sucursal = :id_sucursal and e.fecha = :fecha and e.estado_actual in ('C', 'X')
       order by e.id_cajero, e.folio
        into :s_id_cajero, :s_cajero, :s_folio, :s_turno, :s_estado_actual, :s_mesa, :s_id_mesero,
             :s_mesero, :s_num_imp, :s_comensales, :total, :s_propina, :pd, :pc, :imp
  do
  begin
    s_alim = 0; s_bebi = 0; s_otro = 0; s_desctos = 0; s_cargos = 0; s_imptos = 0; s_total = 0;
    if (s_estado_actual = 'C') then
    begin
      select coalesce(sum(case when g.id_grupo = 1 then d.importe else 0 end), 0),
             coalesce(sum(case when g.id_grupo = 2 then d.importe else 0 end), 0),
             coalesce(sum(case when coalesce(g.id_grupo, 0) not in (1, 2) then d.importe else 0 end), 0)
        from t_cuentas_det_h d
        left join v_prod_gpo_padre g on g.id_producto = d.id_producto
       where d.id_sucursal = :id_sucursal and d.folio = :s_folio and d.cantidad > 0
        into :s_alim, :s_bebi, :s_otro;
      s_desctos = total * pd / 100.00;
      s_cargos = total * pc / 100.00;
      s_total = total - s_desctos + s_cargos;
      if (desglosa_imptos = 1) then
        s_imptos = s_total - s_total / (1 + imp / 100.00);
    end
    else
    begin
      s_propina = 0;
      s_comensales = 0;
    end
    n = 0;
    for select f.id_fp, fp.descripcion, f.observaciones,
               case when :s_estado_actual = 'C' then coalesce(f.importe_mn, 0) else 0 end
          from t_cuentas_fp_h f
          left join t_formas_pago fp on fp.id_fp = f.id_fp
         where f.id_sucursal = :id_sucursal and f.folio = :s_folio
         order by f.partida
          into :s_id_fp, :s_fp, :s_observaciones, :s_importe
    do
    begin
      n = n + 1;
      suspend;
    end
    if (n = 0) then
    begin
      s_id_fp = null; s_fp = null; s_observaciones = null; s_importe = null;
      suspend;
    end
  end
end^

-- A check's products as one text: "quantity description" of every line
-- still on the check, in order of capture, joined by ", " (quantities
-- without their trailing zeros). Cut at 2000 characters.
create procedure sp_prod_folio (id_sucursal integer, folio integer)
returns (s_productos varchar(2000))
as
declare cant numeric(18,8);
declare descr varchar(100);
declare txt varchar(40);
begin
  s_productos = '';
  for select d.cantidad, coalesce(p.descripcion, '')
        from t_cuentas_det_h d
        left join t_productos p on p.id_producto = d.id_producto
       where d.id_sucursal = :id_sucursal and d.folio = :folio and d.cantidad > 0
       order by d.comanda, d.partida
        into :cant, :descr
  do
  begin
    if (cant = cast(cant as bigint)) then
      txt = cast(cast(cant as bigint) as varchar(40));
    else
      txt = cast(cast(cant as numeric(18,2)) as varchar(40));
    if (s_productos = '') then
      s_productos = txt || ' ' || descr;
    else if (char_length(s_productos) + char_length(txt) + char_length(descr) + 3 <= 2000) then
      s_productos = s_productos || ', ' || txt || ' ' || descr;
  end
  suspend;
end^

-- A check's payment methods as one text: the description of each payment
-- line in order, joined by ", ". Cut at 1000 characters.
create procedure sp_fp_folio (id_sucursal integer, folio integer)
returns (s_formas_pago varchar(1000))
as
declare descr varchar(100);
begin
  s_formas_pago = '';
  for select coalesce(fp.descripcion, '')
        from t_cuentas_fp_h f
        left join t_formas_pago fp on fp.id_fp = f.id_fp
       where f.id_sucursal = :id_sucursal and f.folio = :folio
       order by f.partida
        into :descr
  do
  begin
    if (s_formas_pago = '') then
      s_formas_pago = descr;
    else if (char_length(s_formas_pago) + char_length(descr) + 2 <= 1000) then
      s_formas_pago = s_formas_pago || ', ' || descr;
  end
  suspend;
end^

set term ; ^
commit;
