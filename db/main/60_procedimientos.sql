-- BDD_VD.FDB: the executable procedures the programs call. Each caller runs
-- one in a short transaction that it commits at once (SP_INI_FIN in the
-- capture transaction, committed at once as well).

set term ^ ;

-- Value of a parameter in the scope asked for (0 general, otherwise the
-- branch); null when the scope has no such row. No fallback from a branch
-- to the general value: callers ask for the scope they mean.
create procedure SP_VALOR_PARAM (e_tipo integer, e_parametro varchar(100))
returns (s_valor varchar(255))
as
begin
  s_valor = null;
  select valor from t_parametros
   where tipo = :e_tipo and nombre = upper(trim(:e_parametro))
    into :s_valor;
end^

-- A new key not yet used: E_TABLA names one of the tables below (with
-- E_ID_CAT 0), or is empty and E_ID_CAT names a catalogue of t_catalogos.
-- The name only selects one of the fixed series; an unknown name is
-- refused. Catalogues 3 and 4 share one series, since their keys must not
-- meet; catalogue 8 takes the key of its menu and has no series.
create procedure SP_CAT_CONSECUTIVO (E_TABLA varchar(100), E_ID_CAT integer)
returns (S_CONSECUTIVO integer)
as
declare tabla varchar(100);
declare catalogo integer;
begin
  tabla = upper(trim(coalesce(E_TABLA, '')));
  if (tabla = '') then
  begin
    catalogo = coalesce(E_ID_CAT, 0);
    if (catalogo not in (1, 2, 3, 4, 5, 7, 9, 10, 11, 13, 14)) then
      exception e_catalogo_invalido using (catalogo);
    if (catalogo = 4) then
      catalogo = 3;
    execute procedure sp_siguiente_numero ('T_CATALOGOS', :catalogo, 0)
      returning_values :S_CONSECUTIVO;
  end
  else if (tabla in ('T_DATOS_GENERALES', 'T_SUCURSALES', 'T_SECCIONES_CARTA',
                     'T_PRODUCTOS', 'T_FORMAS_PAGO', 'T_FACTURAS_FOLIOS',
                     'T_CLIENTES', 'T_PROVEEDORES', 'T_ARTICULOS', 'T_MOV_ENC',
                     'T_MOV_CAJA')) then
    execute procedure sp_siguiente_numero (:tabla, 0, 0)
      returning_values :S_CONSECUTIVO;
  else
    exception e_tabla_sin_consecutivo using (substring(trim(E_TABLA) from 1 for 60));
end^

-- Next check folio of a branch: from the branch's own series, above every
-- folio of the branch's live and history checks and above the floor kept
-- in t_sucursales_datos.folio_cuentas. The branch row is only read, so a
-- terminal holding it never keeps a folio waiting; t_sucursales shows the
-- folio as the branch's last one. e_folio_corte is always 0 and is not
-- used.
create procedure SP_NVO_FOLIO (e_id_sucursal integer, e_folio_corte integer)
returns (s_nvo_folio integer)
as
declare minimo integer;
declare hay smallint = 0;
begin
  for select coalesce(folio_cuentas, 0) from t_sucursales_datos
       where id_sucursal = :e_id_sucursal into :minimo do
    hay = 1;
  if (hay = 0) then
    exception e_sucursal_inexistente using (e_id_sucursal);
  execute procedure sp_siguiente_numero ('FOLIO_CUENTA', :e_id_sucursal, :minimo)
    returning_values :s_nvo_folio;
end^

-- A new order number, unique over all branches and days.
create procedure SP_COMANDA_AUTO
returns (comanda integer)
as
begin
  execute procedure sp_siguiente_numero ('COMANDA', 0, 0) returning_values :comanda;
end^

-- Reservation of a table name being created (E_BORRAR 0), its release by
-- the connection that reserved it (E_BORRAR 1: another terminal's
-- reservation of the same name stays), and the cashier's release of a
-- name whoever holds it (E_BORRAR 2), for a terminal that stopped while
-- opening a new table. Answer 0 when the name was free, or is already reserved by
-- this same connection, and is now reserved for it; 1 when another
-- connection holds it, also when that connection's reservation is not
-- committed yet. A reservation whose connection no longer exists (a
-- terminal that died or was killed while creating the table) is free: it
-- is taken over. Whether a connection exists is read from
-- MON$ATTACHMENTS, which shows a user who is not an administrator only the
-- connections of that same user: a reservation of another user is taken
-- over only by SYSDBA, the database's owner or RDB$ADMIN, who see every
-- connection; otherwise it is answered 1 as held (the cashier can still
-- release it). Names are compared trimmed, in upper case, cut to 8
-- characters; an empty name is neither reserved nor refused. A name
-- reserved anew (or taken over) waits for a day cut under way
-- (sp_corte_en_curso) and is refused while the cut holds the day, which
-- would otherwise find it reserved and refuse to close after printing.
create procedure SP_MESAS_TMP (E_ID_SUCURSAL integer, E_MESA varchar(100), E_BORRAR smallint)
returns (S_RESPUESTA integer)
as
declare mesa varchar(8);
declare conexion bigint;
declare usuario varchar(63);
declare hay smallint = 0;
declare muerta smallint = 0;
declare en_curso smallint;
begin
  S_RESPUESTA = 0;
  mesa = trim(substring(upper(trim(coalesce(E_MESA, ''))) from 1 for 8));
  if (mesa = '') then
    exit;
  if (E_BORRAR = 1) then
  begin
    delete from t_mesas_tmp
     where id_sucursal = :E_ID_SUCURSAL and mesa = :mesa and conexion = current_connection;
    exit;
  end
  if (E_BORRAR = 2) then
  begin
    delete from t_mesas_tmp where id_sucursal = :E_ID_SUCURSAL and mesa = :mesa;
    exit;
  end
  for select conexion, usuario from t_mesas_tmp
       where id_sucursal = :E_ID_SUCURSAL and mesa = :mesa into :conexion, :usuario do
    hay = 1;
  if (hay = 1) then
  begin
    if (conexion is not distinct from current_connection) then
      exit;
    if (usuario = current_user or current_user = 'SYSDBA' or current_role = 'RDB$ADMIN'
        or exists (select 1 from rdb$relations
                    where rdb$relation_name = 'RDB$DATABASE' and rdb$owner_name = current_user)) then
    begin
      -- A transaction of its own reads the connections as they are now
      -- (the monitoring tables are read once per transaction).
      in autonomous transaction do
      begin
        if (not exists (select 1 from mon$attachments where mon$attachment_id = :conexion)) then
          muerta = 1;
      end
    end
    if (muerta = 0) then
    begin
      S_RESPUESTA = 1;
      exit;
    end
    execute procedure sp_corte_en_curso (:E_ID_SUCURSAL) returning_values :en_curso;
    if (en_curso = 1) then
      exception e_corte_en_curso_mesa using (E_ID_SUCURSAL);
    -- Taken over only while it is still the dead connection's: of two
    -- terminals taking it at the same moment, the second finds it changed
    -- (or waits for the first and gets the conflict) and is answered 1.
    begin
      update t_mesas_tmp
         set conexion = current_connection, usuario = current_user, reservada = current_timestamp
       where id_sucursal = :E_ID_SUCURSAL and mesa = :mesa and conexion is not distinct from :conexion;
      if (row_count = 0) then
        S_RESPUESTA = 1;
      when gdscode lock_conflict, gdscode deadlock, gdscode update_conflict do
        S_RESPUESTA = 1;
    end
    exit;
  end
  -- A day cut under way is waited for: it would find the name reserved
  -- and refuse to close the day after printing it.
  execute procedure sp_corte_en_curso (:E_ID_SUCURSAL) returning_values :en_curso;
  if (en_curso = 1) then
    exception e_corte_en_curso_mesa using (E_ID_SUCURSAL);
  begin
    insert into t_mesas_tmp (id_sucursal, mesa, conexion, usuario, reservada)
    values (:E_ID_SUCURSAL, :mesa, current_connection, current_user, current_timestamp);
    when gdscode unique_key_violation, gdscode lock_conflict, gdscode deadlock,
         gdscode update_conflict do
      S_RESPUESTA = 1;
  end
end^

-- Next invoice folio of a folio range. folio_act holds the next folio to
-- hand out (a new range starts with folio_act = folio_ini). 0 when the range
-- does not exist, is not in force, is used up, or is past its end date.
create procedure SP_FOLIO_FACTURA (e_id_folios integer, e_fecha date)
returns (s_folio integer)
as
declare folio_ini integer;
declare folio_fin integer;
declare folio_act integer;
declare vigentes smallint;
declare fecha_fin date;
declare intentos integer = 0;
declare inicio timestamp;
begin
  -- The range's current folio moves in an autonomous transaction that
  -- commits at once (a folio handed out stays spent), retried as
  -- sp_siguiente_numero does when another call moved it meanwhile.
  inicio = cast('NOW' as timestamp);
  while (1 = 1) do
  begin
    begin
      in autonomous transaction do
      begin
        s_folio = 0;
        folio_ini = null;
        update t_facturas_folios set folio_act = folio_act
         where id_folios = :e_id_folios
        returning folio_ini, folio_fin, folio_act, folios_vigentes, fecha_fin
          into :folio_ini, :folio_fin, :folio_act, :vigentes, :fecha_fin;
        if (row_count > 0) then
        begin
          folio_act = maxvalue(coalesce(folio_act, folio_ini, 0), coalesce(folio_ini, 0));
          if (coalesce(vigentes, 0) = 1
              and folio_act <= coalesce(folio_fin, 0)
              and (fecha_fin is null or e_fecha is null or e_fecha <= fecha_fin)) then
          begin
            s_folio = folio_act;
            update t_facturas_folios set folio_act = :folio_act + 1
             where id_folios = :e_id_folios;
          end
        end
      end
      leave;
      when gdscode deadlock, gdscode update_conflict, gdscode lock_conflict do
      begin
        intentos = intentos + 1;
        if (intentos >= 200
            or datediff(millisecond from inicio to cast('NOW' as timestamp)) > 3000) then
          exception e_consecutivo_ocupado using ('T_FACTURAS_FOLIOS');
      end
    end
  end
end^

-- What keeps a branch's day from being cut: its live checks that are open,
-- blocked or saved unpaid ('A', 'B', 'R'), whatever their date, and the
-- table names that a live connection other than the caller's has reserved
-- (a terminal creating that table). A reservation whose connection no
-- longer exists is not listed. Whether it exists is read from
-- MON$ATTACHMENTS in a transaction of its own, so that it is current; a
-- user who is not an administrator sees there only the connections of its
-- own user, so a reservation of another user is listed as live (the
-- cashier can release it). s_folio is null for a reservation.
create or alter procedure sp_mesas_sin_cerrar (e_id_sucursal integer)
returns (s_mesa varchar(8), s_folio integer, s_estado char(1))
as
declare conexion bigint;
declare usuario varchar(63);
declare viva smallint;
begin
  for select mesa, folio, estado_actual from t_cuentas_enc
       where id_sucursal = :e_id_sucursal and estado_actual in ('A', 'B', 'R')
       order by mesa, folio
      into :s_mesa, :s_folio, :s_estado do
    suspend;
  s_folio = null;
  s_estado = null;
  for select mesa, conexion, usuario from t_mesas_tmp
       where id_sucursal = :e_id_sucursal
         and conexion is distinct from current_connection
       order by mesa
      into :s_mesa, :conexion, :usuario do
  begin
    viva = 1;
    if (usuario = current_user or current_user = 'SYSDBA' or current_role = 'RDB$ADMIN'
        or exists (select 1 from rdb$relations
                    where rdb$relation_name = 'RDB$DATABASE' and rdb$owner_name = current_user)) then
      in autonomous transaction do
      begin
        if (not exists (select 1 from mon$attachments where mon$attachment_id = :conexion)) then
          viva = 0;
      end
    if (viva = 1) then
      suspend;
  end
end^

-- Opening and closing of the operating day and turn of a branch.
--   e_turno 1..3  opens that turn on e_fecha with the cashier and the menu:
--                 both cut flags go to 0.
--   e_turno -1    turn cut: corte_turno 1.
--   e_turno -2    day cut: corte_turno and corte_caja 1; the branch's rows of
--                 t_cuentas_enc, t_cuentas_det, t_cuentas_det_op,
--                 t_cuentas_fp and t_mov_caja move into their history twins
--                 and the branch's table-name reservations are cleared.
--                 Refused, moving nothing, when the day was cut already
--                 (corte_caja 1, or e_fecha before fecha_operacion) and
--                 while a live check is open, blocked or saved unpaid, or a
--                 live connection reserves a table name
--                 (sp_mesas_sin_cerrar): checked after the day's locks.
-- Every cut adds one to folio_cortes. e_efe_ini and e_dlls_tc are passed as
-- 0 and 1 by every caller and are not stored (efectivo_inicial is kept by
-- the back office). Any failure undoes the whole call.
create or alter procedure SP_INI_FIN (e_id_sucursal integer, e_fecha date, e_turno integer,
                             e_efe_ini double precision, e_dlls_tc double precision,
                             e_id_cajero integer, e_id_carta integer)
as
declare corte smallint;
declare fecha date;
declare mesas varchar(200);
begin
  if (not exists (select 1 from t_sucursales_datos where id_sucursal = :e_id_sucursal)) then
    exception e_sucursal_inexistente using (e_id_sucursal);

  if (e_turno between 1 and 3) then
  begin
    if (e_fecha is null) then
      exception e_fecha_requerida;
    update t_sucursales_datos
       set fecha_operacion = :e_fecha, turno_operacion = :e_turno,
           id_cajero = :e_id_cajero, id_carta_uso = :e_id_carta,
           corte_turno = 0, corte_caja = 0
     where id_sucursal = :e_id_sucursal;
  end
  else if (e_turno = -1) then
    update t_sucursales_datos
       set corte_turno = 1, folio_cortes = coalesce(folio_cortes, 0) + 1
     where id_sucursal = :e_id_sucursal;
  else if (e_turno = -2) then
  begin
    -- Cash movements meet the cut on the branch's lock row: the cut waits
    -- for a movement being written, and a movement written after this
    -- point waits for the cut and is then refused (trigger t_mov_caja_bi).
    -- New checks and counter sales take this lock for an instant before
    -- they are written (procedure sp_toma_dia), so from here on none
    -- begins.
    execute procedure sp_bloquea_caja (:e_id_sucursal);
    -- Those that began before hold the rows of their connections: the cut
    -- waits for one being written, and fails with the conflict once it
    -- commits (nothing is moved, and the cut can be made again).
    update t_bloqueo_dia set conexion = conexion where id_sucursal = :e_id_sucursal;
    -- Then the branch's live check headers, which now are all there will
    -- be. A terminal still writing to one of them (a line, an option or a
    -- payment locks its header, procedure sp_bloquea_cuenta) makes the cut
    -- wait for it and, once it commits, fail with the conflict. A line or
    -- a payment that a terminal writes after this point waits for the cut
    -- and cannot be stored without its header.
    update t_cuentas_enc set folio = folio where id_sucursal = :e_id_sucursal;

    -- Checked again here, holding the day, whatever the caller read before
    -- it: a day is cut once, and never while a check is still open.
    select corte_caja, fecha_operacion from t_sucursales_datos
     where id_sucursal = :e_id_sucursal into :corte, :fecha;
    if (corte = 1 or e_fecha < fecha) then
      exception e_corte_hecho using (
        coalesce(lpad(extract(day from coalesce(e_fecha, fecha)), 2, '0') || '/' ||
                 lpad(extract(month from coalesce(e_fecha, fecha)), 2, '0') || '/' ||
                 extract(year from coalesce(e_fecha, fecha)), ''),
        e_id_sucursal);
    mesas = null;
    select cast(substring(list(s_mesa, ', ') from 1 for 200) as varchar(200))
      from (select distinct trim(s_mesa) as s_mesa from sp_mesas_sin_cerrar(:e_id_sucursal))
      into :mesas;
    if (exists (select 1 from sp_mesas_sin_cerrar(:e_id_sucursal))) then
      exception e_corte_cuentas_abiertas using (e_id_sucursal, coalesce(mesas, ''));

    update t_sucursales_datos
       set corte_turno = 1, corte_caja = 1, folio_cortes = coalesce(folio_cortes, 0) + 1
     where id_sucursal = :e_id_sucursal;

    insert into t_cuentas_enc_h (
      id_sucursal, folio, fecha, turno, hora_inicio, fecha_captura, mesa,
      id_cliente, cliente, id_mesero, mesero, id_cajero, cajero, comensales,
      observaciones, total, propina, porcent_descto, porcent_cargo, impuestos,
      desglosar_imptos, imprimir_propina, impresa, hora_impresion,
      veces_impresa, hora_pago, estado_actual, id_area, folio_origen,
      id_motivo_cancelacion, id_autoriza_cancelacion, autoriza_cancelacion,
      facturada, folio_factura)
    select
      id_sucursal, folio, fecha, turno, hora_inicio, fecha_captura, mesa,
      id_cliente, cliente, id_mesero, mesero, id_cajero, cajero, comensales,
      observaciones, total, propina, porcent_descto, porcent_cargo, impuestos,
      desglosar_imptos, imprimir_propina, impresa, hora_impresion,
      veces_impresa, hora_pago, estado_actual, id_area, folio_origen,
      id_motivo_cancelacion, id_autoriza_cancelacion, autoriza_cancelacion,
      facturada, folio_factura
      from t_cuentas_enc where id_sucursal = :e_id_sucursal;

    insert into t_cuentas_det_h (
      folio, id_sucursal, comanda, partida, id_producto, cantidad, precio,
      importe, costo, id_mesero, mesero, hora_captura, estado_actual,
      cantidad_cancelada, id_motivo_cancelacion, id_autoriza_cancelacion,
      autoriza_cancelacion, comensal, tiempo, nota, hora_feliz,
      afecta_existencia, id_lugar_impresion, id_almacen_descarga)
    select
      folio, id_sucursal, comanda, partida, id_producto, cantidad, precio,
      importe, costo, id_mesero, mesero, hora_captura, estado_actual,
      cantidad_cancelada, id_motivo_cancelacion, id_autoriza_cancelacion,
      autoriza_cancelacion, comensal, tiempo, nota, hora_feliz,
      afecta_existencia, id_lugar_impresion, id_almacen_descarga
      from t_cuentas_det where id_sucursal = :e_id_sucursal;

    insert into t_cuentas_det_op_h (
      folio, id_sucursal, comanda, partida, consecutivo, cantidad, id_opcion,
      descripcion, con_sin)
    select
      folio, id_sucursal, comanda, partida, consecutivo, cantidad, id_opcion,
      descripcion, con_sin
      from t_cuentas_det_op where id_sucursal = :e_id_sucursal;

    insert into t_cuentas_fp_h (
      id_sucursal, folio, partida, id_fp, importe, tipo_cambio, importe_mn,
      observaciones)
    select
      id_sucursal, folio, partida, id_fp, importe, tipo_cambio, importe_mn,
      observaciones
      from t_cuentas_fp where id_sucursal = :e_id_sucursal;

    insert into t_mov_caja_h (
      id_sucursal, folio, fecha, turno, hora, id_mov, importe, id_cajero,
      cajero, id_autoriza, autoriza, referencia)
    select
      id_sucursal, folio, fecha, turno, hora, id_mov, importe, id_cajero,
      cajero, id_autoriza, autoriza, referencia
      from t_mov_caja where id_sucursal = :e_id_sucursal;

    delete from t_cuentas_det_op where id_sucursal = :e_id_sucursal;
    delete from t_cuentas_det where id_sucursal = :e_id_sucursal;
    delete from t_cuentas_fp where id_sucursal = :e_id_sucursal;
    delete from t_cuentas_enc where id_sucursal = :e_id_sucursal;
    delete from t_mov_caja where id_sucursal = :e_id_sucursal;
    delete from t_mesas_tmp where id_sucursal = :e_id_sucursal;
    delete from t_bloqueo_dia where id_sucursal = :e_id_sucursal;
  end
  else
    exception e_codigo_turno_invalido using (e_turno);
end^

-- Adds one line to a stock movement and moves the stock.
--   e_cantidad is in PURCHASE units (as the movement lines, the physical
--   count of v_inventario and the front's sold quantities); the stock
--   (t_existencias, in portions) moves by e_cantidad x porciones rounded
--   half to even at 2 decimals.
--   e_movto 0 creates a movement of kind e_tipo_movto (1 entry, 2 exit) in
--   e_id_almacen, state 'C', in the warehouse period of PERIODO_ALMACEN /
--   ANIO_ALMACEN, numbered as the back office numbers them ("T_MOV_ENC");
--   otherwise the line goes to that movement, which must exist and be of
--   the same kind. Lines are numbered highest + 1 within the movement while
--   the movement row is locked, so two callers adding to one movement get
--   different numbers.
--   The movement row and the stock row are locked for the caller's
--   transaction; a caller that meets them held by another terminal waits
--   for it (its own lock wait) and then goes on, or gets the lock conflict
--   when the other terminal keeps them for more than about 3 seconds.
--   Lines are valued at the current cost: the cost per portion of the
--   warehouse's stock row (the latest cost known for the article in any
--   warehouse when the row is new), times porciones for a purchase unit,
--   with the tax rate of the article (catalogue 13). The procedure does not
--   receive a cost, so averages and latest costs are left as they are.
--   Negative stock is allowed: sales and count adjustments always go
--   through. A missing stock row is created (exist_ini 0, limits from the
--   article).
create or alter procedure SP_GENERA_MOVTOS (e_movto integer, e_id_almacen integer,
                                   e_fecha_movto date, e_articulo integer,
                                   e_cantidad double precision, e_tipo_movto integer,
                                   e_referencia varchar(255))
returns (s_movto integer)
as
declare fecha date;
declare periodo smallint;
declare anio integer;
declare porciones double precision;
declare id_impuesto integer;
declare tasa double precision;
declare minimo double precision;
declare maximo double precision;
declare reorden double precision;
declare hay smallint = 0;
declare tipo_enc smallint;
declare intentos integer = 0;
declare existencia double precision;
declare costo_porcion double precision;
declare porciones_mov double precision;
declare exist_ini double precision;
declare costo double precision;
declare partida integer;
declare imptos_unidad double precision;
declare importe double precision;
declare inicio timestamp;
begin
  inicio = cast('NOW' as timestamp);
  if (e_tipo_movto is null or e_tipo_movto not in (1, 2)) then
    exception e_tipo_movto_invalido using (e_tipo_movto);
  if (e_cantidad is null or e_cantidad <= 0) then
    exception e_cantidad_invalida;
  fecha = coalesce(e_fecha_movto, current_date);

  for select porciones, id_porcent_imptos, minimo, maximo, reorden
        from t_articulos where id_articulo = :e_articulo
        into :porciones, :id_impuesto, :minimo, :maximo, :reorden do
    hay = 1;
  if (hay = 0) then
    exception e_articulo_inexistente using (e_articulo);
  if (porciones is null or porciones <= 0) then
    porciones = 1;
  tasa = null;
  select num_1 from t_catalogos where id_catalogo = 13 and id = :id_impuesto into :tasa;
  tasa = coalesce(tasa, 0);
  select s_periodo, s_anio from sp_periodo_almacen into :periodo, :anio;

  -- Movement header: a new one, or the given one locked for this line.
  if (coalesce(e_movto, 0) = 0) then
  begin
    execute procedure SP_CAT_CONSECUTIVO ('T_MOV_ENC', 0) returning_values :s_movto;
    insert into t_mov_enc (mov, fecha, periodo, anio, id_tipo_mov, id_prov, id_alm,
                           id_alm_dest, referencia, importe_imptos, importe_total, estatus)
    values (:s_movto, :fecha, :periodo, :anio, :e_tipo_movto, 0, :e_id_almacen,
            0, :e_referencia, 0, 0, 'C');
  end
  else
  begin
    s_movto = e_movto;
    intentos = 0;
    while (1 = 1) do
    begin
      begin
        hay = 0;
        update t_mov_enc set estatus = estatus where mov = :s_movto
        returning id_tipo_mov into :tipo_enc;
        if (row_count > 0) then
          hay = 1;
        leave;
        when gdscode deadlock, gdscode update_conflict do
        begin
          intentos = intentos + 1;
          if (intentos >= 200
              or datediff(millisecond from inicio to cast('NOW' as timestamp)) > 3000) then
            exception;
        end
      end
    end
    if (hay = 0) then
      exception e_movto_inexistente using (s_movto);
    if (tipo_enc is distinct from e_tipo_movto) then
      exception e_movto_otro_tipo using (s_movto, tipo_enc);
  end

  -- Stock row of the article in the warehouse and period, locked (created
  -- with no stock when missing).
  intentos = 0;
  while (1 = 1) do
  begin
    begin
      existencia = null;
      costo_porcion = null;
      update t_existencias set existencia = existencia
       where periodo = :periodo and anio = :anio and id_alm = :e_id_almacen
         and id_art = :e_articulo
      returning existencia, costo_actual into :existencia, :costo_porcion;
      if (row_count = 0) then
      begin
        select first 1 costo_actual from t_existencias
         where id_art = :e_articulo and costo_actual is not null
         order by anio desc, periodo desc, fecha_ult_ent desc nulls last
          into :costo_porcion;
        insert into t_existencias (periodo, anio, id_alm, id_art, existencia, exist_ini,
                                   costo_inicial, costo_promedio, costo_actual,
                                   ent_periodo, sal_periodo, id_prov,
                                   minimo, maximo, reorden)
        values (:periodo, :anio, :e_id_almacen, :e_articulo, 0, 0,
                :costo_porcion, :costo_porcion, :costo_porcion,
                0, 0, 0,
                coalesce(:minimo, 0) * :porciones, coalesce(:maximo, 0) * :porciones,
                coalesce(:reorden, 0) * :porciones);
        existencia = 0;
      end
      leave;
      when gdscode deadlock, gdscode update_conflict, gdscode unique_key_violation do
      begin
        intentos = intentos + 1;
        if (intentos >= 200
            or datediff(millisecond from inicio to cast('NOW' as timestamp)) > 3000) then
          exception;
      end
    end
  end
  existencia = coalesce(existencia, 0);

  porciones_mov = f_redondeo_par(e_cantidad * porciones, 2);
  exist_ini = existencia / porciones;
  costo = coalesce(costo_porcion, 0) * porciones;
  imptos_unidad = costo * tasa / 100;
  importe = (1 + tasa / 100) * e_cantidad * costo;

  select coalesce(max(partida), 0) + 1 from t_mov_det where mov = :s_movto into :partida;
  insert into t_mov_det (mov, partida, id_tipo_mov, id_alm, id_art, exist_ini, cant,
                         costo_unitario, importe_imptos, importe, exist_nva, referencia)
  values (:s_movto, :partida, :e_tipo_movto, :e_id_almacen, :e_articulo, :exist_ini,
          :e_cantidad, :costo, :imptos_unidad, :importe,
          -- The line's new stock is the stock row's, which moves by the
          -- quantity rounded to two decimals of a portion: both say the same.
          case when :e_tipo_movto = 1 then (:existencia + :porciones_mov) / :porciones
               else (:existencia - :porciones_mov) / :porciones end,
          :e_referencia);

  update t_mov_enc
     set importe_imptos = coalesce(importe_imptos, 0) + :tasa * :e_cantidad * :costo / 100,
         importe_total = coalesce(importe_total, 0) + :importe
   where mov = :s_movto;

  if (e_tipo_movto = 1) then
    update t_existencias
       set existencia = :existencia + :porciones_mov,
           ent_periodo = coalesce(ent_periodo, 0) + :porciones_mov,
           fecha_ult_ent = :fecha
     where periodo = :periodo and anio = :anio and id_alm = :e_id_almacen
       and id_art = :e_articulo;
  else
    update t_existencias
       set existencia = :existencia - :porciones_mov,
           sal_periodo = coalesce(sal_periodo, 0) + :porciones_mov,
           fecha_ult_sal = :fecha
     where periodo = :periodo and anio = :anio and id_alm = :e_id_almacen
       and id_art = :e_articulo;
end^

-- The branch's open stock movement of counter sales (e_devolucion 0,
-- suc_mov_vta) or of returns (1, suc_mov_dev), taken under the branch row's
-- lock for the caller's transaction. The number stored is returned; when it
-- is 0 and e_nuevo is not, e_nuevo is stored and returned. So a terminal that
-- finds none and starts a movement stores it only while no other terminal
-- stored one (it holds the row from its first call on, and the other waits),
-- and one that stored none gets the number that is there. A conflict within
-- the first second and a half of the call is another terminal's commit and
-- the row is taken again, as in sp_bloquea_caja; a later one (the end of
-- the lock wait) is raised.
create procedure sp_movto_sucursal (e_id_sucursal integer, e_devolucion smallint, e_nuevo integer)
returns (s_movto integer)
as
declare inicio timestamp;
declare espera integer;
begin
  inicio = cast('NOW' as timestamp);
  espera = coalesce(cast(rdb$get_context('SYSTEM', 'LOCK_TIMEOUT') as integer), 0);
  while (1 = 1) do
  begin
    begin
      update t_sucursales_datos set suc_mov_vta = suc_mov_vta where id_sucursal = :e_id_sucursal;
      leave;
      when gdscode deadlock, gdscode update_conflict, gdscode lock_conflict do
      begin
        if (espera = 0
            or (espera > 0
                and datediff(millisecond from inicio to cast('NOW' as timestamp)) >= 1500)) then
          exception;
      end
    end
  end
  s_movto = null;
  select case when :e_devolucion = 1 then coalesce(suc_mov_dev, 0) else coalesce(suc_mov_vta, 0) end
    from t_sucursales_datos where id_sucursal = :e_id_sucursal
    into :s_movto;
  if (s_movto = 0 and coalesce(e_nuevo, 0) <> 0) then
  begin
    if (e_devolucion = 1) then
      update t_sucursales_datos set suc_mov_dev = :e_nuevo where id_sucursal = :e_id_sucursal;
    else
      update t_sucursales_datos set suc_mov_vta = :e_nuevo where id_sucursal = :e_id_sucursal;
    s_movto = e_nuevo;
  end
end^

-- Closes the warehouse period E_PERIODO (which must be the one in use) of
-- the year in use: every stock row is carried into the next period (the
-- month after, January of the next year after 12) with its stock as the
-- new period's opening stock, its average cost as the opening cost, its
-- costs, dates, supplier and limits, and no entries or exits yet. Then
-- PERIODO_ALMACEN and ANIO_ALMACEN move on to the new period, and the
-- branches' counter-sale movement numbers go back to 0 so that the new
-- period's sales and returns start movements of their own.
create procedure SP_CIERRE_PERIOD0 (E_PERIODO smallint)
as
declare periodo smallint;
declare anio integer;
declare sig_periodo smallint;
declare sig_anio integer;
begin
  select s_periodo, s_anio from sp_periodo_almacen into :periodo, :anio;
  if (E_PERIODO is null or E_PERIODO < 1 or E_PERIODO > 12) then
    exception e_periodo_invalido using (E_PERIODO);
  if (E_PERIODO <> periodo) then
    exception e_periodo_no_vigente using (E_PERIODO, periodo);
  if (periodo = 12) then
  begin
    sig_periodo = 1;
    sig_anio = anio + 1;
  end
  else
  begin
    sig_periodo = periodo + 1;
    sig_anio = anio;
  end

  merge into t_existencias d
  using (select * from t_existencias where periodo = :periodo and anio = :anio) s
     on d.periodo = :sig_periodo and d.anio = :sig_anio
    and d.id_alm = s.id_alm and d.id_art = s.id_art
  when matched then update set
    exist_ini = s.existencia,
    existencia = coalesce(s.existencia, 0) + coalesce(d.ent_periodo, 0)
                 - coalesce(d.sal_periodo, 0),
    costo_inicial = coalesce(s.costo_promedio, s.costo_actual),
    costo_promedio = coalesce(d.costo_promedio, s.costo_promedio),
    costo_actual = coalesce(d.costo_actual, s.costo_actual)
  when not matched then insert
    (periodo, anio, id_alm, id_art, existencia, exist_ini, costo_inicial,
     costo_promedio, costo_actual, ent_periodo, sal_periodo, fecha_ult_ent,
     fecha_ult_sal, id_prov, minimo, maximo, reorden)
  values
    (:sig_periodo, :sig_anio, s.id_alm, s.id_art, s.existencia, s.existencia,
     coalesce(s.costo_promedio, s.costo_actual), s.costo_promedio, s.costo_actual,
     0, 0, s.fecha_ult_ent, s.fecha_ult_sal, s.id_prov, s.minimo, s.maximo,
     s.reorden);

  update t_parametros set valor = cast(:sig_periodo as varchar(6))
   where nombre = 'PERIODO_ALMACEN';
  if (row_count = 0) then
    insert into t_parametros (tipo, nombre, descripcion, valor, tipo_editor, grupo)
    values (0, 'PERIODO_ALMACEN', 'Periodo de almacén en uso (mes)',
            cast(:sig_periodo as varchar(6)), 0, 'ALMACEN');
  update t_parametros set valor = cast(:sig_anio as varchar(11))
   where nombre = 'ANIO_ALMACEN';
  if (row_count = 0) then
    insert into t_parametros (tipo, nombre, descripcion, valor, tipo_editor, grupo)
    values (0, 'ANIO_ALMACEN', 'Año del periodo de almacén en uso',
            cast(:sig_anio as varchar(11)), 0, 'ALMACEN');

  update t_sucursales_datos set suc_mov_vta = 0, suc_mov_dev = 0
   where coalesce(suc_mov_vta, 0) <> 0 or coalesce(suc_mov_dev, 0) <> 0;
end^

-- Refreshes the sale products from the articles: each article becomes (or
-- updates) the product of the same number, with its name, group, purchase
-- unit, three prices, bar code, cost of one purchase unit and stock in
-- purchase units in warehouse e_id_alm in the warehouse period (0 without a
-- stock row; the cost is kept without one). New products print at print
-- location 1, as items downloaded from the head office do.
create procedure SP_ACTUALIZA_PRODUCTOS (e_id_alm integer)
as
begin
  merge into t_productos p
  using (select a.id_articulo, a.descripcion, a.id_grupo, a.id_unidad,
                a.precio_venta_1, a.precio_venta_2, a.precio_venta_3,
                a.codigo_barras, a.porciones, e.existencia, e.costo_actual
           from t_articulos a
          cross join sp_periodo_almacen pa
           left join t_existencias e
             on e.periodo = pa.s_periodo and e.anio = pa.s_anio
            and e.id_alm = :e_id_alm and e.id_art = a.id_articulo) s
     on p.id_producto = s.id_articulo
  when matched then update set
    descripcion = s.descripcion,
    id_grupo = s.id_grupo,
    id_tipo = s.id_unidad,
    precio = s.precio_venta_1,
    precio2 = s.precio_venta_2,
    precio3 = s.precio_venta_3,
    costo = coalesce(s.costo_actual * s.porciones, p.costo),
    codigo_barras = s.codigo_barras,
    existencia = coalesce(s.existencia, 0) / s.porciones
  when not matched then insert
    (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo,
     codigo_barras, id_lugar_impresion, existencia, requiere_nota)
  values
    (s.id_articulo, s.descripcion, s.id_grupo, s.id_unidad, s.precio_venta_1,
     s.precio_venta_2, s.precio_venta_3, coalesce(s.costo_actual * s.porciones, 0),
     s.codigo_barras, 1, coalesce(s.existencia, 0) / s.porciones, 0);
end^

set term ; ^
commit;
