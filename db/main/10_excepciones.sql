-- BDD_VD.FDB: messages the database raises when it refuses a request.
-- The texts reach the user through the programs' error boxes, so they are
-- written for the user, in Spanish.

create exception e_tabla_sin_consecutivo
  'La tabla "@1" no tiene claves consecutivas en esta base de datos!';
create exception e_catalogo_invalido
  'El catálogo @1 no tiene claves consecutivas!';
create exception e_consecutivo_ocupado
  'No se pudo obtener el siguiente número (@1), intente de nuevo!';
create exception e_lugar_impresion_duplicado
  'La clave @1 ya pertenece a otro lugar de impresión (los catálogos 3 y 4 comparten sus claves)!';
create exception e_catalogo_duplicado
  'Ya existe la clave @1 en el catálogo @2!';
create exception e_sucursal_inexistente
  'No existe la sucursal @1!';
create exception e_codigo_turno_invalido
  'Código de turno no válido: @1 (1 a 3 abre un turno, -1 corte de turno, -2 corte de caja)!';
create exception e_fecha_requerida
  'Falta la fecha de operación para abrir el turno!';
create exception e_tipo_movto_invalido
  'Tipo de movimiento no válido: @1 (1 entrada, 2 salida)!';
create exception e_cantidad_invalida
  'La cantidad del movimiento debe ser mayor que cero!';
create exception e_articulo_inexistente
  'No existe el artículo @1!';
create exception e_movto_inexistente
  'No existe el movimiento de almacén @1!';
create exception e_movto_otro_tipo
  'El movimiento de almacén @1 es de otro tipo (@2) y no admite esta partida!';
create exception e_parametro_invalido
  'El parámetro @1 no tiene un valor numérico válido!';
create exception e_periodo_invalido
  'El periodo de almacén @1 no es válido (1 a 12)!';
create exception e_periodo_no_vigente
  'El periodo @1 no es el periodo de almacén en uso (@2), no se puede cerrar!';
create exception e_cuenta_en_historico
  'La cuenta @1 de la sucursal @2 ya pasó al histórico con el corte de caja!';
create exception e_caja_cerrada
  'El día @1 de la sucursal @2 ya se cerró con el corte de caja, el movimiento de caja no se registró!';
create exception e_dia_cerrado
  'El día @1 de la sucursal @2 ya se cerró con el corte de caja, @3 no se registró!';
create exception e_corte_en_curso
  'Otra terminal está haciendo el corte de caja de la sucursal @1, @2 no se registró!';
create exception e_bloqueo_no_visible
  'La transacción empezó antes de que existiera el bloqueo de la sucursal @1: intente de nuevo!';
create exception e_mesa_abierta
  'Ya existe una cuenta abierta de la mesa @1 en la sucursal @2!';
create exception e_corte_cuentas_abiertas
  'Aún existen cuentas abiertas en la sucursal @1 (mesas @2), deben cerrarse para continuar con el corte de caja!';
create exception e_corte_hecho
  'El corte de caja del día @1 de la sucursal @2 ya se realizó!';
create exception e_corte_en_curso_mesa
  'Otra terminal está haciendo el corte de caja de la sucursal @1: no se abren mesas nuevas hasta que termine!';
commit;
