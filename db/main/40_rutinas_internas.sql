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
    select max(id_sucursal) from t_sucursales into :s_max;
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
    if (exists (select 1 from t_sucursales where id_sucursal = :e_valor)) then s_existe = 1;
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

-- Next number of a series: one above the higher of the counter and
-- e_minimo, skipping numbers already stored (keys typed by hand or loaded
-- with the data). A counter row is created on first use from the highest
-- key stored.
-- The counter is moved in an autonomous transaction that commits at once:
-- the number is spent whatever the caller does afterwards, and the counter
-- row is never held for longer than this step, so callers on other
-- connections are not kept waiting. When two such steps meet on the row,
-- the later one fails with an update conflict once the first has committed
-- and is simply run again; a conflict that persists (a row held by someone
-- else for more than about 3 seconds) ends in e_consecutivo_ocupado.
create procedure sp_siguiente_numero (e_clave varchar(31), e_id integer, e_minimo integer)
returns (s_numero integer)
as
declare ultimo integer;
declare existe smallint;
declare intentos integer = 0;
declare inicio timestamp;
begin
  inicio = cast('NOW' as timestamp);
  while (1 = 1) do
  begin
    begin
      in autonomous transaction do
      begin
        ultimo = null;
        update t_consecutivos set ultimo = ultimo
         where clave = :e_clave and id = :e_id
        returning ultimo into :ultimo;
        if (row_count = 0) then
        begin
          execute procedure sp_max_clave (:e_clave, :e_id) returning_values :ultimo;
          insert into t_consecutivos (clave, id, ultimo)
          values (:e_clave, :e_id, :ultimo);
        end
        s_numero = maxvalue(ultimo, coalesce(e_minimo, 0)) + 1;
        while (1 = 1) do
        begin
          execute procedure sp_existe_clave (:e_clave, :e_id, :s_numero)
            returning_values :existe;
          if (existe = 0) then
            leave;
          s_numero = s_numero + 1;
        end
        update t_consecutivos set ultimo = :s_numero
         where clave = :e_clave and id = :e_id;
      end
      leave;
      when gdscode deadlock, gdscode update_conflict, gdscode lock_conflict,
           gdscode unique_key_violation do
      begin
        intentos = intentos + 1;
        if (intentos >= 200
            or datediff(millisecond from inicio to cast('NOW' as timestamp)) > 3000) then
          exception e_consecutivo_ocupado using (e_clave);
      end
    end
  end
end^

set term ; ^
commit;
