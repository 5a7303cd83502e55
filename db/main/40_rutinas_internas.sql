-- BDD_VD.FDB: routines used by the views and by the procedures the programs
-- call. No program calls these directly.

set term ^ ;

-- Rounds half to even at the given number of decimals (2.345 -> 2.34,
-- 2.355 -> 2.36, 0.999 -> 1.00). Values that sit within a hair of the
-- midpoint count as the midpoint, so that binary doubles such as 0.125
-- and 2.345 round as their decimal text reads.
create function f_redondeo_par (e_valor double precision, e_decimales integer)
returns double precision
as
declare escala double precision;
declare v double precision;
declare piso double precision;
declare resto double precision;
begin
  if (e_valor is null) then
    return null;
  escala = power(10, e_decimales);
  v = e_valor * escala;
  piso = floor(v);
  resto = v - piso;
  if (abs(resto - 0.5) < 1e-7) then
  begin
    if (mod(cast(piso as bigint), 2) <> 0) then
      piso = piso + 1;
  end
  else
    piso = round(v, 0);
  return piso / escala;
end^

-- The warehouse period being worked: the first PERIODO_ALMACEN and
-- ANIO_ALMACEN rows in the order of tipo; 1 and 2013 when a row is missing
-- or empty (the defaults of the stock movement window).
create procedure sp_periodo_almacen
returns (s_periodo smallint, s_anio integer)
as
declare valor varchar(255);
begin
  valor = null;
  select first 1 valor from t_parametros
   where nombre = 'PERIODO_ALMACEN' order by tipo into :valor;
  if (trim(coalesce(valor, '')) = '') then
    s_periodo = 1;
  else
  begin
    s_periodo = cast(trim(valor) as smallint);
    when any do
      exception e_parametro_invalido using ('PERIODO_ALMACEN');
  end

  valor = null;
  select first 1 valor from t_parametros
   where nombre = 'ANIO_ALMACEN' order by tipo into :valor;
  if (trim(coalesce(valor, '')) = '') then
    s_anio = 2013;
  else
  begin
    s_anio = cast(trim(valor) as integer);
    when any do
      exception e_parametro_invalido using ('ANIO_ALMACEN');
  end
  suspend;
end^

-- Name of a series and of the sequence it draws from, built from two
-- integers only (a minus sign becomes N), never from a caller's text:
--   1 T_DATOS_GENERALES   2 T_SUCURSALES      3 T_SECCIONES_CARTA
--   4 T_PRODUCTOS         5 T_FORMAS_PAGO     6 T_FACTURAS_FOLIOS
--   7 T_CLIENTES          8 T_PROVEEDORES     9 T_ARTICULOS
--  10 T_MOV_ENC          11 T_MOV_CAJA       (id 0)
--  20 catalogue id of t_catalogos (3 and 4 share id 3)
--  30 check folios of branch id
--  40 order numbers (id 0)
-- Any other series is refused. s_serie names the series (G_SERIE_<code>_<id>,
-- the key of t_series_iniciadas); s_nombre the sequence, made with the
-- database. Every series has a sequence of its own, except the check folios:
-- branch n draws from G_SERIE_30_<n mod 100>, one of 100 sequences made with
-- the database, so a new branch needs no new sequence (the programs' own
-- database user has no right to create one). Two branches whose keys differ
-- by a multiple of 100 share a sequence: their folios are still never
-- handed out twice (every draw is a different number and each branch skips
-- the folios it already has), only with gaps.
create procedure sp_nombre_serie (e_clave varchar(31), e_id integer)
returns (s_nombre varchar(31), s_serie varchar(31))
as
declare codigo integer;
begin
  codigo = case e_clave
             when 'T_DATOS_GENERALES' then 1
             when 'T_SUCURSALES' then 2
             when 'T_SECCIONES_CARTA' then 3
             when 'T_PRODUCTOS' then 4
             when 'T_FORMAS_PAGO' then 5
             when 'T_FACTURAS_FOLIOS' then 6
             when 'T_CLIENTES' then 7
             when 'T_PROVEEDORES' then 8
             when 'T_ARTICULOS' then 9
             when 'T_MOV_ENC' then 10
             when 'T_MOV_CAJA' then 11
             when 'T_CATALOGOS' then 20
             when 'FOLIO_CUENTA' then 30
             when 'COMANDA' then 40
           end;
  if (codigo is null or e_id is null) then
    exception e_tabla_sin_consecutivo using (e_clave);
  s_serie = 'G_SERIE_' || cast(codigo as varchar(2)) || '_'
            || replace(cast(e_id as varchar(11)), '-', 'N');
  if (codigo = 30) then
    s_nombre = 'G_SERIE_30_' || cast(abs(mod(e_id, 100)) as varchar(2));
  else
    s_nombre = s_serie;
end^

-- Highest key already stored for a series (0 when none). Fixed statements
-- per series: names never become part of a statement.
create procedure sp_max_clave (e_clave varchar(31), e_id integer)
returns (s_max integer)
as
declare m integer;
begin
  s_max = 0;
  if (e_clave = 'T_DATOS_GENERALES') then
    select max(id) from t_datos_generales into :s_max;
  else if (e_clave = 'T_SUCURSALES') then
    select max(id_sucursal) from t_sucursales_datos into :s_max;
  else if (e_clave = 'T_SECCIONES_CARTA') then
    select max(id_seccion) from t_secciones_carta into :s_max;
  else if (e_clave = 'T_PRODUCTOS') then
    select max(id_producto) from t_productos into :s_max;
  else if (e_clave = 'T_FORMAS_PAGO') then
    -- the back office works only with methods below 999
    select max(id_fp) from t_formas_pago where id_fp < 999 into :s_max;
  else if (e_clave = 'T_FACTURAS_FOLIOS') then
    select max(id_folios) from t_facturas_folios into :s_max;
  else if (e_clave = 'T_CLIENTES') then
    select max(id_cliente) from t_clientes into :s_max;
  else if (e_clave = 'T_PROVEEDORES') then
    select max(id_prov) from t_proveedores into :s_max;
  else if (e_clave = 'T_ARTICULOS') then
    select max(id_articulo) from t_articulos into :s_max;
  else if (e_clave = 'T_MOV_ENC') then
    select max(mov) from t_mov_enc into :s_max;
  else if (e_clave = 'T_MOV_CAJA') then
  begin
    select max(folio) from t_mov_caja into :s_max;
    select max(folio) from t_mov_caja_h into :m;
    s_max = maxvalue(coalesce(s_max, 0), coalesce(m, 0));
  end
  else if (e_clave = 'T_CATALOGOS') then
  begin
    if (e_id = 3) then
      select max(id) from t_catalogos where id_catalogo in (3, 4) into :s_max;
    else
      select max(id) from t_catalogos where id_catalogo = :e_id into :s_max;
  end
  else if (e_clave = 'FOLIO_CUENTA') then
  begin
    select max(folio) from t_cuentas_enc where id_sucursal = :e_id into :s_max;
    select max(folio) from t_cuentas_enc_h where id_sucursal = :e_id into :m;
    s_max = maxvalue(coalesce(s_max, 0), coalesce(m, 0));
  end
  else if (e_clave = 'COMANDA') then
  begin
    select max(comanda) from t_cuentas_det into :s_max;
    select max(comanda) from t_cuentas_det_h into :m;
    s_max = maxvalue(coalesce(s_max, 0), coalesce(m, 0));
  end
  else
    exception e_tabla_sin_consecutivo using (e_clave);
  s_max = coalesce(s_max, 0);
end^

-- 1 when the key e_valor is already stored in the series, else 0.
create procedure sp_existe_clave (e_clave varchar(31), e_id integer, e_valor integer)
returns (s_existe smallint)
as
begin
  s_existe = 0;
  if (e_clave = 'T_DATOS_GENERALES') then
  begin
    if (exists (select 1 from t_datos_generales where id = :e_valor)) then s_existe = 1;
  end
  else if (e_clave = 'T_SUCURSALES') then
  begin
    if (exists (select 1 from t_sucursales_datos where id_sucursal = :e_valor)) then s_existe = 1;
  end
  else if (e_clave = 'T_SECCIONES_CARTA') then
  begin
    if (exists (select 1 from t_secciones_carta where id_seccion = :e_valor)) then s_existe = 1;
  end
  else if (e_clave = 'T_PRODUCTOS') then
  begin
    if (exists (select 1 from t_productos where id_producto = :e_valor)) then s_existe = 1;
  end
  else if (e_clave = 'T_FORMAS_PAGO') then
  begin
    if (exists (select 1 from t_formas_pago where id_fp = :e_valor)) then s_existe = 1;
  end
  else if (e_clave = 'T_FACTURAS_FOLIOS') then
  begin
    if (exists (select 1 from t_facturas_folios where id_folios = :e_valor)) then s_existe = 1;
  end
  else if (e_clave = 'T_CLIENTES') then
  begin
    if (exists (select 1 from t_clientes where id_cliente = :e_valor)) then s_existe = 1;
  end
  else if (e_clave = 'T_PROVEEDORES') then
  begin
    if (exists (select 1 from t_proveedores where id_prov = :e_valor)) then s_existe = 1;
  end
  else if (e_clave = 'T_ARTICULOS') then
  begin
    if (exists (select 1 from t_articulos where id_articulo = :e_valor)) then s_existe = 1;
  end
  else if (e_clave = 'T_MOV_ENC') then
  begin
    if (exists (select 1 from t_mov_enc where mov = :e_valor)) then s_existe = 1;
  end
  else if (e_clave = 'T_MOV_CAJA') then
  begin
    if (exists (select 1 from t_mov_caja where folio = :e_valor)
        or exists (select 1 from t_mov_caja_h where folio = :e_valor)) then s_existe = 1;
  end
  else if (e_clave = 'T_CATALOGOS') then
  begin
    if (e_id = 3) then
    begin
      if (exists (select 1 from t_catalogos where id_catalogo in (3, 4) and id = :e_valor)) then s_existe = 1;
    end
    else if (exists (select 1 from t_catalogos where id_catalogo = :e_id and id = :e_valor)) then
      s_existe = 1;
  end
  else if (e_clave = 'FOLIO_CUENTA') then
  begin
    if (exists (select 1 from t_cuentas_enc where id_sucursal = :e_id and folio = :e_valor)
        or exists (select 1 from t_cuentas_enc_h where id_sucursal = :e_id and folio = :e_valor)) then
      s_existe = 1;
  end
  else if (e_clave = 'COMANDA') then
  begin
    if (exists (select 1 from t_cuentas_det where comanda = :e_valor)
        or exists (select 1 from t_cuentas_det_h where comanda = :e_valor)) then s_existe = 1;
  end
  else
    exception e_tabla_sin_consecutivo using (e_clave);
end^

-- Next number of a series: taken from the series' sequence, raised above
-- e_minimo when it is not above it, and skipping numbers already stored
-- (keys typed by hand or loaded with the data).
-- A sequence moves outside every transaction and never waits: terminals
-- asking at the same moment get different numbers at once, and a number
-- stays spent whatever the caller does afterwards. On its first use a
-- series is brought up to the highest key already stored, once, in a short
-- step of its own (t_series_iniciadas); a terminal asking at that same
-- moment waits only for that step.
create procedure sp_siguiente_numero (e_clave varchar(31), e_id integer, e_minimo integer)
returns (s_numero integer)
as
declare nombre varchar(31);
declare serie varchar(31);
declare maximo integer;
declare n bigint;
declare existe smallint;
begin
  execute procedure sp_nombre_serie (:e_clave, :e_id) returning_values :nombre, :serie;
  if (not exists (select 1 from t_series_iniciadas where nombre = :serie)) then
  begin
    in autonomous transaction do
    begin
      -- Looked for again here, where what other terminals committed is
      -- seen whatever the caller's isolation.
      if (not exists (select 1 from t_series_iniciadas where nombre = :serie)) then
      begin
        -- A second terminal waits here on the key until the first commits,
        -- then finds the series ready (the duplicate is answered below).
        -- A sequence shared by two series only ever moves up, so bringing
        -- it up for one never gives the other a number twice.
        insert into t_series_iniciadas (nombre) values (:serie);
        execute procedure sp_max_clave (:e_clave, :e_id) returning_values :maximo;
        execute statement 'select gen_id(' || nombre || ', 0) from rdb$database' into :n;
        if (coalesce(maximo, 0) > n) then
          execute statement ('select gen_id(' || nombre || ', cast(:paso as bigint)) from rdb$database')
            (paso := maximo - n) into :n;
      end
    end
    when gdscode unique_key_violation do
    begin
      -- Brought up by another terminal at the same moment.
    end
  end

  execute statement 'select gen_id(' || nombre || ', 1) from rdb$database' into :n;
  if (n <= coalesce(e_minimo, 0)) then
    -- Every caller jumps from its own value, so the numbers stay distinct.
    execute statement ('select gen_id(' || nombre || ', cast(:paso as bigint)) from rdb$database')
      (paso := e_minimo - n + 1) into :n;
  while (1 = 1) do
  begin
    execute procedure sp_existe_clave (:e_clave, :e_id, :n) returning_values :existe;
    if (existe = 0) then
      leave;
    execute statement 'select gen_id(' || nombre || ', 1) from rdb$database' into :n;
  end
  s_numero = n;
end^

-- Last folio handed out to the branch's checks (0 before its first one):
-- the current value of its sequence, or, while another branch draws from the
-- same sequence, the highest folio of the branch's live and history checks.
create function f_ultimo_folio (e_id_sucursal integer)
returns integer
as
declare nombre varchar(31);
declare serie varchar(31);
declare n bigint = 0;
declare m integer;
begin
  if (e_id_sucursal is null) then
    return 0;
  if (exists (select 1 from t_sucursales_datos
               where id_sucursal <> :e_id_sucursal
                 and abs(mod(id_sucursal, 100)) = abs(mod(:e_id_sucursal, 100)))) then
  begin
    select max(folio) from t_cuentas_enc where id_sucursal = :e_id_sucursal into :n;
    select max(folio) from t_cuentas_enc_h where id_sucursal = :e_id_sucursal into :m;
    return maxvalue(coalesce(n, 0), coalesce(m, 0));
  end
  execute procedure sp_nombre_serie ('FOLIO_CUENTA', :e_id_sucursal) returning_values :nombre, :serie;
  execute statement 'select gen_id(' || nombre || ', 0) from rdb$database' into :n;
  return n;
end^

set term ; ^
commit;
