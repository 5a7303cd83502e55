-- BDD_VD.FDB: the selectable procedures of the inventory reports.

set term ^ ;

-- The lines of one stock movement for its printed detail, grouped by
-- warehouse (then in line order). Entries, exits and transfers give every
-- line (a transfer's out-lines under the origin, its in-lines under the
-- destination); a direct entry (E_TIPO_MOV 4) leaves out the out-line of
-- each triple, so each warehouse shows what entered it. Quantities and stock
-- in purchase units; S_COSTO_TOT = quantity x unit cost (without tax);
-- S_EXIST_PORC = the new stock in portions.
create procedure sp_mov_det (e_mov integer, e_tipo_mov smallint)
returns (S_ID_ALM integer, S_ALMACEN varchar(100), S_ID_ART integer, S_ARTICULO varchar(100),
         S_EXIST_INI double precision, S_CANT double precision, S_COSTO_TOT double precision,
         S_EXIST_NVA double precision, S_UNIDAD varchar(100), S_EXIST_PORC double precision,
         S_UNIDAD_PORC varchar(100), S_REFERENCIA varchar(255))
as
begin
  for select d.id_alm, al.descripcion, d.id_art, a.descripcion, d.exist_ini, d.cant,
             coalesce(d.cant, 0) * coalesce(d.costo_unitario, 0), d.exist_nva, u.descripcion,
             coalesce(d.exist_nva, 0) * coalesce(a.porciones, 1), up.descripcion, d.referencia
        from t_mov_det d
        left join t_articulos a on a.id_articulo = d.id_art
        left join t_catalogos al on al.id_catalogo = 11 and al.id = d.id_alm
        left join t_catalogos u on u.id_catalogo = 2 and u.id = a.id_unidad
        left join t_catalogos up on up.id_catalogo = 2 and up.id = a.id_unidad_porc
       where d.mov = :e_mov
         and (coalesce(:e_tipo_mov, 0) <> 4 or d.id_tipo_mov <> 2)
       order by d.id_alm, d.partida
        into :S_ID_ALM, :S_ALMACEN, :S_ID_ART, :S_ARTICULO, :S_EXIST_INI, :S_CANT, :S_COSTO_TOT,
             :S_EXIST_NVA, :S_UNIDAD, :S_EXIST_PORC, :S_UNIDAD_PORC, :S_REFERENCIA do
    suspend;
end^

set term ; ^
commit;
