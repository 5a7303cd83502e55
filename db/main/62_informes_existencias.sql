-- BDD_VD.FDB: the selectable procedures of the stock reports (stock, kardex,
-- purchase suggestion, recipe book), their cost helpers and the index the
-- kardex reads by.

-- The kardex reads the movements of a date range.
create index ix_mov_enc_fecha on t_mov_enc (fecha);
commit;

set term ^ ;

-- Cost of one portion of an article for the reports: the latest cost of its
-- stock row in the warehouse in the warehouse period; without one, the
-- latest cost of the article in any warehouse of the period (by the latest
-- entry); 0 when it has none.
create function f_costo_porcion (e_id_alm integer, e_id_art integer)
returns double precision
as
declare periodo smallint;
declare anio integer;
declare costo double precision;
begin
  select s_periodo, s_anio from sp_periodo_almacen into :periodo, :anio;
  costo = null;
  select costo_actual from t_existencias
   where periodo = :periodo and anio = :anio and id_alm = :e_id_alm and id_art = :e_id_art
    into :costo;
  if (costo is null) then
    select first 1 costo_actual from t_existencias
     where periodo = :periodo and anio = :anio and id_art = :e_id_art and costo_actual is not null
     order by fecha_ult_ent desc nulls last
      into :costo;
  return coalesce(costo, 0);
end^

-- Cost of one whole kit (an article of the GPO_SUBRECETAS group) in a
-- branch: the sum of its kit lines' quantities times the cost of one portion
-- of each component in the line's warehouse.
create function f_costo_kit (e_id_suc integer, e_id_kit integer)
returns double precision
as
declare costo double precision = 0;
declare cant double precision;
declare alm integer;
declare art integer;
begin
  for select coalesce(cantidad, 0), id_alm, id_art from t_recetas
       where id_suc = :e_id_suc and id_prod = :e_id_kit and es_producto = 0
        into :cant, :alm, :art do
    costo = costo + cant * f_costo_porcion(alm, art);
  return costo;
end^

-- Stock of the warehouse period for the stock report, grouped by warehouse,
-- then article group, then article name. An input of 0 means all. Stock,
-- entries and exits in portions; S_UNIDADES the stock in purchase units;
-- S_COSTO_ACT the latest cost of one portion; S_COSTO_TOT = stock x that cost.
create procedure sp_existencias (alm integer, gpo integer, art integer)
returns (S_ID_ALM integer, S_ALM varchar(100), S_ID_GPO integer, S_GPO varchar(100),
         S_ID_ART integer, S_ART varchar(100), S_EXIST_INI double precision,
         S_ENT double precision, S_SAL double precision, S_COSTO_ACT double precision,
         S_EXIST double precision, S_UNIDAD_PORC varchar(100), S_UNIDADES double precision,
         S_UNIDAD_COMP varchar(100), S_COSTO_TOT double precision, S_FECHA_ENT date,
         S_FECHA_SAL date, S_PROV varchar(100))
as
declare periodo smallint;
declare anio integer;
begin
  select s_periodo, s_anio from sp_periodo_almacen into :periodo, :anio;
  alm = coalesce(alm, 0);
  gpo = coalesce(gpo, 0);
  art = coalesce(art, 0);
  for select e.id_alm, al.descripcion, a.id_grupo, g.descripcion, e.id_art, a.descripcion,
             coalesce(e.exist_ini, 0), coalesce(e.ent_periodo, 0), coalesce(e.sal_periodo, 0),
             coalesce(e.costo_actual, 0), coalesce(e.existencia, 0), up.descripcion,
             coalesce(e.existencia, 0) / a.porciones, u.descripcion,
             coalesce(e.existencia, 0) * coalesce(e.costo_actual, 0),
             e.fecha_ult_ent, e.fecha_ult_sal, p.nombre
        from t_existencias e
        join t_articulos a on a.id_articulo = e.id_art
        left join t_catalogos al on al.id_catalogo = 11 and al.id = e.id_alm
        left join t_catalogos g on g.id_catalogo = 1 and g.id = a.id_grupo
        left join t_catalogos u on u.id_catalogo = 2 and u.id = a.id_unidad
        left join t_catalogos up on up.id_catalogo = 2 and up.id = a.id_unidad_porc
        left join t_proveedores p on p.id_prov = e.id_prov
       where e.periodo = :periodo and e.anio = :anio
         and (:alm = 0 or e.id_alm = :alm)
         and (:gpo = 0 or a.id_grupo = :gpo)
         and (:art = 0 or e.id_art = :art)
       order by e.id_alm, a.id_grupo, a.descripcion, e.id_art
        into :S_ID_ALM, :S_ALM, :S_ID_GPO, :S_GPO, :S_ID_ART, :S_ART, :S_EXIST_INI, :S_ENT,
             :S_SAL, :S_COSTO_ACT, :S_EXIST, :S_UNIDAD_PORC, :S_UNIDADES, :S_UNIDAD_COMP,
             :S_COSTO_TOT, :S_FECHA_ENT, :S_FECHA_SAL, :S_PROV do
    suspend;
end^

-- The kardex: every saved movement line between two dates (inclusive), of
-- one warehouse or all (alm 0), of one article or all (art 0), grouped by
-- article number, then by date, movement and line. (Ordered by the
-- article's number, not its name. For every article the engine sorts the
-- movement rows alone, without the names, and each article's and
-- warehouse's name is then read once, when it changes, instead of being
-- joined to every row and carried through the sort: a year of every
-- article takes half the time.) Quantities and stock in
-- purchase units as the line recorded them; S_TIPO_MOV "Entrada" or
-- "Salida"; S_COSTO the cost of one unit, S_IMPTOS the line's tax (tax of one
-- unit x quantity), S_TOTAL the line's amount with tax.
create procedure sp_kardex_prod (alm integer, art integer, fini date, ffin date)
returns (S_ID_ART integer, S_ARTICULO varchar(100), S_FECHA date, S_MOV integer,
         S_ALM varchar(100), S_TIPO_MOV varchar(10), S_EXIST_INI double precision,
         S_CANT double precision, S_COSTO double precision, S_IMPTOS double precision,
         S_TOTAL double precision, S_EXIST_NVA double precision, S_REFERENCIA varchar(255))
as
declare tipo smallint;
declare id_alm integer;
declare ultimo_art integer;
declare ultimo_alm integer;
begin
  alm = coalesce(alm, 0);
  art = coalesce(art, 0);
  -- One article reads its lines by the article's index; all articles read
  -- the headers of the dates by their date index.
  if (art <> 0) then
    for select d.id_art, a.descripcion, m.fecha, d.mov, al.descripcion, d.id_tipo_mov,
               d.exist_ini, d.cant, d.costo_unitario,
               coalesce(d.importe_imptos, 0) * coalesce(d.cant, 0), d.importe, d.exist_nva,
               d.referencia
          from t_mov_det d
          join t_mov_enc m on m.mov = d.mov
          left join t_articulos a on a.id_articulo = d.id_art
          left join t_catalogos al on al.id_catalogo = 11 and al.id = d.id_alm
         where d.id_art = :art and d.mov <> 0
           and m.fecha between :fini and :ffin
           and (:alm = 0 or d.id_alm = :alm)
         order by m.fecha, d.mov, d.partida
          into :S_ID_ART, :S_ARTICULO, :S_FECHA, :S_MOV, :S_ALM, :tipo, :S_EXIST_INI,
               :S_CANT, :S_COSTO, :S_IMPTOS, :S_TOTAL, :S_EXIST_NVA, :S_REFERENCIA do
    begin
      S_TIPO_MOV = case tipo when 1 then 'Entrada' when 2 then 'Salida' else '' end;
      suspend;
    end
  else
    for select d.id_art, m.fecha, d.mov, d.id_alm, d.id_tipo_mov,
               d.exist_ini, d.cant, d.costo_unitario,
               coalesce(d.importe_imptos, 0) * coalesce(d.cant, 0), d.importe, d.exist_nva,
               d.referencia
          from t_mov_enc m
          join t_mov_det d on d.mov = m.mov
         where m.fecha between :fini and :ffin and m.mov <> 0
           and (:alm = 0 or d.id_alm = :alm)
         order by d.id_art, m.fecha, d.mov, d.partida
          into :S_ID_ART, :S_FECHA, :S_MOV, :id_alm, :tipo, :S_EXIST_INI,
               :S_CANT, :S_COSTO, :S_IMPTOS, :S_TOTAL, :S_EXIST_NVA, :S_REFERENCIA do
    begin
      if (S_ID_ART is distinct from ultimo_art) then
      begin
        S_ARTICULO = null;
        select descripcion from t_articulos where id_articulo = :S_ID_ART into :S_ARTICULO;
        ultimo_art = S_ID_ART;
      end
      if (id_alm is distinct from ultimo_alm) then
      begin
        S_ALM = null;
        select descripcion from t_catalogos where id_catalogo = 11 and id = :id_alm into :S_ALM;
        ultimo_alm = id_alm;
      end
      S_TIPO_MOV = case tipo when 1 then 'Entrada' when 2 then 'Salida' else '' end;
      suspend;
    end
end^

-- The purchase suggestion: the stock rows of the warehouse period whose
-- stock is at or below their reorder level (a level above 0), grouped by
-- warehouse, then article name. S_EXISTENCIA in purchase units; S_REQUERIDO
-- what brings the stock up to the maximum, in purchase units (up to the
-- reorder level when the maximum is not above the stock); S_UNIDAD the
-- purchase unit, S_UNIDAD_DESC its portions ("x 10 GR"). An input of 0
-- means all (warehouse, group, article).
create procedure sp_reorden (alm integer, gpo integer, art integer)
returns (S_ID_ALM integer, S_ALMACEN varchar(100), S_ID_ART integer, S_ARTICULO varchar(100),
         S_EXISTENCIA double precision, S_FECHA_ULT_ENT date, S_FECHA_ULT_SAL date,
         S_PROVEEDOR varchar(100), S_REQUERIDO double precision, S_UNIDAD varchar(100),
         S_UNIDAD_DESC varchar(120))
as
declare periodo smallint;
declare anio integer;
declare existencia double precision;
declare maximo double precision;
declare reorden double precision;
declare porciones double precision;
declare porcion varchar(100);
begin
  select s_periodo, s_anio from sp_periodo_almacen into :periodo, :anio;
  alm = coalesce(alm, 0);
  gpo = coalesce(gpo, 0);
  art = coalesce(art, 0);
  for select e.id_alm, al.descripcion, e.id_art, a.descripcion, coalesce(e.existencia, 0),
             e.fecha_ult_ent, e.fecha_ult_sal, p.nombre, coalesce(e.maximo, 0),
             coalesce(e.reorden, 0), a.porciones, u.descripcion, up.descripcion
        from t_existencias e
        join t_articulos a on a.id_articulo = e.id_art
        left join t_catalogos al on al.id_catalogo = 11 and al.id = e.id_alm
        left join t_catalogos u on u.id_catalogo = 2 and u.id = a.id_unidad
        left join t_catalogos up on up.id_catalogo = 2 and up.id = a.id_unidad_porc
        left join t_proveedores p on p.id_prov = e.id_prov
       where e.periodo = :periodo and e.anio = :anio
         and coalesce(e.reorden, 0) > 0 and coalesce(e.existencia, 0) <= e.reorden
         and (:alm = 0 or e.id_alm = :alm)
         and (:gpo = 0 or a.id_grupo = :gpo)
         and (:art = 0 or e.id_art = :art)
       order by e.id_alm, a.descripcion, e.id_art
        into :S_ID_ALM, :S_ALMACEN, :S_ID_ART, :S_ARTICULO, :existencia, :S_FECHA_ULT_ENT,
             :S_FECHA_ULT_SAL, :S_PROVEEDOR, :maximo, :reorden, :porciones, :S_UNIDAD,
             :porcion do
  begin
    S_EXISTENCIA = existencia / porciones;
    if (maximo > existencia) then
      S_REQUERIDO = f_redondeo_par((maximo - existencia) / porciones, 2);
    else
      S_REQUERIDO = f_redondeo_par((reorden - existencia) / porciones, 2);
    if (porciones = cast(porciones as bigint)) then
      S_UNIDAD_DESC = 'x ' || cast(cast(porciones as bigint) as varchar(20));
    else
      S_UNIDAD_DESC = 'x ' || cast(cast(porciones as decimal(18, 2)) as varchar(30));
    S_UNIDAD_DESC = S_UNIDAD_DESC || ' ' || coalesce(porcion, '');
    suspend;
  end
end^

-- The recipe book: the recipe lines of products (then of product options)
-- per branch, grouped by branch, then product. An input of 0 means all
-- (branch, product). S_COSTO is the cost of the whole recipe: each plain
-- line's quantity x the cost of one portion of its article in its discharge
-- warehouse, each kit line's share of a kit x the cost of the whole kit
-- (f_costo_kit). S_CANT is the quantity in the article's portion unit, or
-- the kit's portions for a kit line (S_UNIDAD "porciones").
create procedure sp_recetas (suc integer, prod integer)
returns (S_ID_SUC integer, S_SUCURSAL varchar(100), S_ID_PROD integer, S_PRODUCTO varchar(110),
         S_COSTO double precision, S_ID_ART integer, S_ARTICULO varchar(100),
         S_CANT double precision, S_UNIDAD varchar(100), S_ALMACEN varchar(100))
as
declare opcion smallint;
declare sub smallint;
declare alm integer;
declare cant double precision;
declare porciones double precision;
declare prev_suc integer = -1;
declare prev_prod integer = -1;
declare prev_opcion smallint = -1;
begin
  suc = coalesce(suc, 0);
  prod = coalesce(prod, 0);
  for select r.id_suc, s.descripcion, r.prod_opcion, r.id_prod,
             case r.prod_opcion when 0 then pr.descripcion else 'Opción: ' || o.descripcion end,
             r.id_art, a.descripcion, coalesce(r.cantidad, 0), coalesce(r.sub_receta, 0),
             r.id_alm, al.descripcion, coalesce(a.porciones, 1), up.descripcion
        from t_recetas r
        left join t_sucursales s on s.id_sucursal = r.id_suc
        left join t_productos pr on r.prod_opcion = 0 and pr.id_producto = r.id_prod
        left join t_catalogos o on r.prod_opcion = 1 and o.id_catalogo = 5 and o.id = r.id_prod
        left join t_articulos a on a.id_articulo = r.id_art
        left join t_catalogos up on up.id_catalogo = 2 and up.id = a.id_unidad_porc
        left join t_catalogos al on al.id_catalogo = 11 and al.id = r.id_alm
       where r.es_producto = 1
         and (:suc = 0 or r.id_suc = :suc)
         and (:prod = 0 or r.id_prod = :prod)
       order by r.id_suc, r.prod_opcion, r.id_prod, a.descripcion, r.id_art
        into :S_ID_SUC, :S_SUCURSAL, :opcion, :S_ID_PROD, :S_PRODUCTO, :S_ID_ART, :S_ARTICULO,
             :cant, :sub, :alm, :S_ALMACEN, :porciones, :S_UNIDAD do
  begin
    if (S_ID_SUC <> prev_suc or S_ID_PROD <> prev_prod or opcion <> prev_opcion) then
    begin
      -- The whole recipe's cost, once per product.
      select sum(case coalesce(r.sub_receta, 0)
                   when 1 then coalesce(r.cantidad, 0) * f_costo_kit(r.id_suc, r.id_art)
                   else coalesce(r.cantidad, 0) * f_costo_porcion(r.id_alm, r.id_art) end)
        from t_recetas r
       where r.id_suc = :S_ID_SUC and r.id_prod = :S_ID_PROD and r.prod_opcion = :opcion
         and r.es_producto = 1
        into :S_COSTO;
      prev_suc = S_ID_SUC;
      prev_prod = S_ID_PROD;
      prev_opcion = opcion;
    end
    if (sub = 1) then
    begin
      S_CANT = cant * porciones;
      S_UNIDAD = 'porciones';
    end
    else
      S_CANT = cant;
    suspend;
  end
end^

set term ; ^
commit;
