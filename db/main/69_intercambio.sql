-- BDD_VD.FDB: what the counter terminals of a remote branch have uploaded to
-- the head office, per sale line. The line's state tells what is still to
-- go; this table tells how much already went, so that a line returned in two
-- steps uploads each returned quantity once, and a line whose sale movement
-- was applied is never sent as a sale again whatever its state becomes.

create table t_envios_det (
  id_sucursal              integer not null,
  folio                    integer not null,
  comanda                  integer not null,
  partida                  smallint not null,
  venta_enviada            smallint default 0 not null,
  cantidad_dev_enviada     numeric(18,8) default 0 not null,
  constraint pk_envios_det primary key (id_sucursal, folio, comanda, partida)
);

set term ^ ;

-- A line that leaves the live table (the day cut, a deleted line) takes its
-- record along.
create trigger t_cuentas_det_ad_envio for t_cuentas_det
active after delete position 10
as
begin
  delete from t_envios_det
   where id_sucursal = old.id_sucursal and folio = old.folio
     and comanda = old.comanda and partida = old.partida;
end^

set term ; ^
commit;
