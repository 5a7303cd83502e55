-- BDD_VD.FDB: triggers that protect rules the programs rely on.

set term ^ ;

-- Catalog keys. A print location (catalogue 3, or 4 when it belongs to one
-- terminal) is referred to by its key alone, so one key may not name a
-- location in both catalogues; the window's check box moves a row between
-- them by changing id_catalogo, which keeps its own key. Other catalogues
-- keep (id_catalogo, id) unique, catalogue 8 (id, num_1). The unique index
-- ux_catalogos_llave enforces the same rules for rows that other
-- transactions have not committed yet; this trigger only words the refusal.
create trigger t_catalogos_bi for t_catalogos
active before insert or update position 0
as
begin
  if (new.id_catalogo in (3, 4)) then
  begin
    if (exists (select 1 from t_catalogos c
                 where c.id_catalogo in (3, 4) and c.id = new.id
                   and (inserting or c.id_catalogo <> old.id_catalogo or c.id <> old.id))) then
      exception e_lugar_impresion_duplicado using (new.id);
  end
  else if (exists (select 1 from t_catalogos c
                    where c.id_catalogo = new.id_catalogo and c.id = new.id
                      and (new.id_catalogo <> 8 or c.num_1 = new.num_1)
                      and (inserting
                           or c.id_catalogo <> old.id_catalogo or c.id <> old.id
                           or (old.id_catalogo = 8 and c.num_1 <> old.num_1)))) then
    exception e_catalogo_duplicado using (new.id, new.id_catalogo);
end^

-- Invoice folio ranges. Moving the current folio back would hand out invoice
-- folios a second time, whoever writes the range (the catalog window sets
-- folio_act := folio_ini for a new range only). While the range keeps its
-- first folio, the current folio only moves forward.
create trigger t_facturas_folios_bu for t_facturas_folios
active before update position 0
as
begin
  if (new.folio_ini is not distinct from old.folio_ini
      and old.folio_act is not null
      and (new.folio_act is null or new.folio_act < old.folio_act)) then
    new.folio_act = old.folio_act;
end^

-- Articles: stock arithmetic divides by porciones, so a missing, zero or
-- negative value is stored as 1.
create trigger t_articulos_biu for t_articulos
active before insert or update position 0
as
begin
  if (new.porciones is null or new.porciones <= 0) then
    new.porciones = 1;
end^

-- A line, an option or a payment of a check locks the check's live header
-- for the writer's transaction (a dummy update). The day cut locks the
-- branch's live headers before it moves them into history, so the two meet
-- on the header: a cut started while a terminal is still writing to a
-- check waits for it and fails with the conflict, and a row written while
-- the cut is under way waits for the cut and fails once the header has
-- gone. Either way no row is left behind in the live tables while its check
-- is in history. A row for a check that is already in history is refused;
-- rows without any header (kept by some moves) are let through as before.
create procedure sp_bloquea_cuenta (e_id_sucursal integer, e_folio integer)
as
begin
  update t_cuentas_enc set folio = folio
   where id_sucursal = :e_id_sucursal and folio = :e_folio;
  if (row_count = 0
      and exists (select 1 from t_cuentas_enc_h
                   where id_sucursal = :e_id_sucursal and folio = :e_folio)) then
    exception e_cuenta_en_historico using (e_folio, e_id_sucursal);
end^

create trigger t_cuentas_det_bi for t_cuentas_det
active before insert position 0
as
begin
  execute procedure sp_bloquea_cuenta (new.id_sucursal, new.folio);
end^

create trigger t_cuentas_det_op_bi for t_cuentas_det_op
active before insert position 0
as
begin
  execute procedure sp_bloquea_cuenta (new.id_sucursal, new.folio);
end^

create trigger t_cuentas_fp_bi for t_cuentas_fp
active before insert position 0
as
begin
  execute procedure sp_bloquea_cuenta (new.id_sucursal, new.folio);
end^

-- Cash movements have no header: a movement and the day cut meet on the
-- branch's row of t_bloqueo_caja, which both lock for their transaction. A
-- cut under way makes a movement wait for it; a movement not committed yet
-- makes the cut wait. The one that waited gets the update conflict once the
-- other commits (as does a movement waiting for another terminal's
-- movement, which commits at once): the lock is then simply taken again.
-- The engine ends a lock wait that runs out with the same conflict, while
-- the other terminal still holds the row. A waiting statement learns of a
-- commit one second after it began to wait at the earliest, and of the end
-- of its lock wait only in the last second of that wait; so a conflict
-- within the first second and a half of the call is taken for a commit and
-- retried (with the programs' lock wait of five seconds, never the end of
-- one), and a later one is raised at once. The caller then ends within its
-- lock wait and a second and a half, as on any other row, instead of
-- waiting a second time (on a server, long enough to be taken for one that
-- no longer answers); a commit that came later is met as a conflict, and
-- the caller tries again.
-- The branch's row is made on its first use in a transaction of its own,
-- committed at once, before it is locked: the lock is then always taken on
-- a committed row, so that a movement meeting a cut (or a cut meeting a
-- movement) on a branch with no movement yet gets the same conflict as on
-- any later day, never the row's key taken by a transaction not committed
-- yet. A transaction that cannot see that row (a snapshot begun before it
-- was made) would lock nothing: it is refused, and its next transaction
-- sees the row. Whatever the caller's lock wait (none, bounded, or
-- unbounded), the retries are bounded: a snapshot meets the same conflict
-- on every try, so a few tries end in the conflict instead of a loop that
-- never ends.
create or alter procedure sp_bloquea_caja (e_id_sucursal integer)
as
declare inicio timestamp;
declare espera integer;
declare intentos integer = 0;
begin
  inicio = cast('NOW' as timestamp);
  espera = coalesce(cast(rdb$get_context('SYSTEM', 'LOCK_TIMEOUT') as integer), 0);
  if (not exists (select 1 from t_bloqueo_caja where id_sucursal = :e_id_sucursal)) then
    in autonomous transaction do
    begin
      insert into t_bloqueo_caja (id_sucursal) values (:e_id_sucursal);
      -- Another terminal made it first.
      when gdscode unique_key_violation do
      begin
      end
    end
  while (1 = 1) do
  begin
    begin
      update t_bloqueo_caja set id_sucursal = id_sucursal where id_sucursal = :e_id_sucursal;
      if (row_count = 0) then
        exception e_bloqueo_no_visible using (e_id_sucursal);
      leave;
      when gdscode deadlock, gdscode update_conflict, gdscode lock_conflict do
      begin
        -- A transaction that does not wait gets the conflict at once; one
        -- that waits without a bound gets it only when the other committed.
        intentos = intentos + 1;
        if (espera = 0 or intentos >= 20
            or (espera > 0
                and datediff(millisecond from inicio to cast('NOW' as timestamp)) >= 1500)) then
          exception;
      end
    end
  end
end^

-- Whether a day cut of the branch is under way: the cash lock that the cut
-- holds is taken and let go at once, in a transaction of its own (so the
-- caller keeps nothing). 1 when it could not be taken within the caller's
-- lock wait (a cut holds it) or was given up by a cut that committed
-- meanwhile; 0 when it was free.
create or alter procedure sp_corte_en_curso (e_id_sucursal integer)
returns (s_corte smallint)
as
begin
  s_corte = 0;
  begin
    in autonomous transaction do
      execute procedure sp_bloquea_caja (:e_id_sucursal);
    when gdscode deadlock, gdscode update_conflict, gdscode lock_conflict do
      s_corte = 1;
  end
end^

-- Refuses what the caller was about to write (e_que: "la cuenta", "la
-- venta") on the operating date e_fecha when the branch has cut that day
-- (corte_caja 1, or it works a later fecha_operacion).
create or alter procedure sp_dia_abierto (e_id_sucursal integer, e_fecha date, e_que varchar(40))
as
declare corte smallint;
declare fecha date;
begin
  select corte_caja, fecha_operacion from t_sucursales_datos
   where id_sucursal = :e_id_sucursal into :corte, :fecha;
  if (corte = 1 or e_fecha < fecha) then
    exception e_dia_cerrado using (
      coalesce(lpad(extract(day from e_fecha), 2, '0') || '/' || lpad(extract(month from e_fecha), 2, '0') || '/' ||
               extract(year from e_fecha), ''),
      e_id_sucursal, e_que);
end^

-- A new check or a counter sale of branch e_id_sucursal on the operating
-- date e_fecha, checked in the writer's own transaction: refused when the
-- branch has cut that day (corte_caja 1, or a later fecha_operacion), and
-- when a day cut is under way (the writer waits for it, then is refused
-- when it commits, or is told it is under way when its lock wait runs out).
-- A day cut holds the branch's cash lock (t_bloqueo_caja) from before it
-- reads its figures until it ends. The writer first takes that lock in a
-- transaction of its own and lets it go at once: so a writer meets a cut
-- under way on the first write of its connection too, when the cut could
-- not have locked its row of t_bloqueo_dia because it did not exist yet.
-- Then the writer locks its own row of t_bloqueo_dia (made once per
-- connection and branch, committed at once) for its transaction; the cut
-- locks all of the branch's rows after the cash, so it waits for a writer
-- that passed the cash lock before it and is still writing. Writers never
-- wait for each other but for the instant of the cash lock. e_que names
-- what was not stored in the message ("la cuenta", "la venta").
create or alter procedure sp_toma_dia (e_id_sucursal integer, e_fecha date, e_que varchar(40))
as
declare en_curso smallint;
begin
  if (not exists (select 1 from t_bloqueo_dia
                   where id_sucursal = :e_id_sucursal and conexion = current_connection)) then
    in autonomous transaction do
    begin
      insert into t_bloqueo_dia (id_sucursal, conexion) values (:e_id_sucursal, current_connection);
      when gdscode unique_key_violation do
      begin
      end
    end
  execute procedure sp_corte_en_curso (:e_id_sucursal) returning_values :en_curso;
  -- A cut that holds the branch's cash has committed, or is still under way.
  execute procedure sp_dia_abierto (:e_id_sucursal, :e_fecha, :e_que);
  if (en_curso = 1) then
    exception e_corte_en_curso using (e_id_sucursal, e_que);
  begin
    update t_bloqueo_dia set conexion = conexion
     where id_sucursal = :e_id_sucursal and conexion = current_connection;
    if (row_count = 0) then
    begin
      -- A cut that committed meanwhile deleted the row.
      execute procedure sp_dia_abierto (:e_id_sucursal, :e_fecha, :e_que);
      exception e_bloqueo_no_visible using (e_id_sucursal);
    end
    when gdscode deadlock, gdscode update_conflict, gdscode lock_conflict do
    begin
      -- The cut held the row: it has committed, or is still under way.
      execute procedure sp_dia_abierto (:e_id_sucursal, :e_fecha, :e_que);
      exception e_corte_en_curso using (e_id_sucursal, e_que);
    end
    when any do
    begin
      -- The cut deleted the row while this call waited for it ("cannot
      -- update erased record").
      execute procedure sp_dia_abierto (:e_id_sucursal, :e_fecha, :e_que);
      exception;
    end
  end
  execute procedure sp_dia_abierto (:e_id_sucursal, :e_fecha, :e_que);
end^

-- One open check per table name: the refusal of the unique index
-- ux_cuentas_enc_mesa_abierta in words, for a check already committed.
create or alter trigger t_cuentas_enc_mesa for t_cuentas_enc
active before insert or update position 1
as
begin
  if (new.estado_actual in ('A', 'B') and new.mesa not in ('MOSTRADR', 'VTA.RUTA', 'PAGO_CXC')
      and (inserting or new.mesa is distinct from old.mesa
           or coalesce(old.estado_actual, '') not in ('A', 'B'))
      and exists (select 1 from t_cuentas_enc c
                   where (case when c.estado_actual in ('A', 'B')
                                    and c.mesa not in ('MOSTRADR', 'VTA.RUTA', 'PAGO_CXC')
                               then c.id_sucursal || '/' || c.mesa end) = new.id_sucursal || '/' || new.mesa
                     and not (c.id_sucursal = new.id_sucursal and c.folio = new.folio))) then
    exception e_mesa_abierta using (new.mesa, new.id_sucursal);
end^

-- A cash movement is written only while its day is open: it waits for a day
-- cut under way and is refused once the branch has cut its day
-- (corte_caja 1) or has gone on to a later day than the movement's, since
-- its day is then in history and the movement would stay behind in the
-- live table.
create trigger t_mov_caja_bi for t_mov_caja
active before insert position 0
as
declare corte smallint;
declare fecha date;
begin
  execute procedure sp_bloquea_caja (new.id_sucursal);
  select corte_caja, fecha_operacion from t_sucursales_datos
   where id_sucursal = new.id_sucursal
    into :corte, :fecha;
  if (corte = 1 or new.fecha < fecha) then
    exception e_caja_cerrada using (
      coalesce(lpad(extract(day from new.fecha), 2, '0') || '/' || lpad(extract(month from new.fecha), 2, '0') ||
               '/' || extract(year from new.fecha), ''),
      new.id_sucursal);
end^

set term ; ^
commit;
