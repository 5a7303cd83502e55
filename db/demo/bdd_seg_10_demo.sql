-- BDD_SEG.FDB demo data: the profiles, users, processes and permissions of
-- system 9 (the suite).

insert into PERFILES (ID_PERFIL, DESCRIPCION, OBSERVACIONES) values (1, 'ADMINISTRADOR', 'Todos los procesos');
insert into PERFILES (ID_PERFIL, DESCRIPCION, OBSERVACIONES) values (2, 'CAJERO', 'Caja, cortes, informes y facturación');
insert into PERFILES (ID_PERFIL, DESCRIPCION, OBSERVACIONES) values (3, 'MESERO', 'Mesas, captura e impresión de cuentas');

-- Demo users. PWD is the libsodium crypto_pwhash_str hash (argon2id,
-- OPSLIMIT_INTERACTIVE, MEMLIMIT_INTERACTIVE) of the password upper-cased
-- and scrambled with encripta (each character c of 32..126 becomes 158 - c).
-- ADMIN: demo password "admin" (scrambled "]ZQUP").
insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD)
values (9, 1, 'ADMIN', 'ADMINISTRADOR DEL SISTEMA', 1,
        '$argon2id$v=19$m=65536,t=2,p=1$gAKOmEyuAK/gLf9EaqI/0w$ShgyITg+aVHOkNzyuNZuzG4Mu39jRoJst4RyXwlGK3I');
-- CAJERO: demo password "1111" (scrambled "mmmm").
insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD)
values (9, 2, 'CAJERO', 'CAJERO DE DEMOSTRACIÓN', 2,
        '$argon2id$v=19$m=65536,t=2,p=1$76ooG5Shy4s4jK1YkRlaOQ$R8XfjkVy4S1QE7CYb3xKcCOuw7Zqs9N52hG5/BBDdAQ');
-- MESERO: demo password "2222" (scrambled "llll").
insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD)
values (9, 3, 'MESERO', 'MESERO DE DEMOSTRACIÓN', 3,
        '$argon2id$v=19$m=65536,t=2,p=1$tiqnSh1wYrM8+PQpgiRGrA$74HTCJ6rFjNhtPqYbWcdX+fboLWw+k3FxOM1fEJdcAE');
-- The same three profiles under names and passwords of digits only, which
-- the numeric keypad of a touch terminal can type.
-- 100: demo password "1234" (scrambled "mlkj").
insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD)
values (9, 4, '100', 'ADMINISTRADOR DE LA TERMINAL TÁCTIL', 1,
        '$argon2id$v=19$m=65536,t=2,p=1$/dY7pstlxS3IEA1x8hGyGQ$G3Viajl8vdtZtkopMwlGf+/G19C0OtDnR3WrcoqDFNU');
-- 200: demo password "1111" (scrambled "mmmm").
insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD)
values (9, 5, '200', 'CAJERO DE LA TERMINAL TÁCTIL', 2,
        '$argon2id$v=19$m=65536,t=2,p=1$bG6kpChWFCdWIkfzOHxd6w$nfHsQp2+GAhlbW2gq8L5CCZSbCLCr28W1dVoY3z5mVg');
-- 300: demo password "2222" (scrambled "llll").
insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD)
values (9, 6, '300', 'MESERO DE LA TERMINAL TÁCTIL', 3,
        '$argon2id$v=19$m=65536,t=2,p=1$QOpNIH4/ci8EVr38c/DUBg$FL8xOImvpIahSAeLh/cMPDgSp9UNwW+qCiuMsMjzRqA');

-- Processes the front (Vendaro) guards.
insert into PROCESOS values (9, 1001, 'ABRIR EL PROGRAMA EN TERMINAL DE CAJA', 'PROGRAMA');
insert into PROCESOS values (9, 1002, 'CERRAR EL PROGRAMA EN TERMINAL DE MESERO', 'PROGRAMA');
insert into PROCESOS values (9, 1101, 'ACCESO A LAS CUENTAS', 'CUENTAS');
insert into PROCESOS values (9, 1102, 'DESBLOQUEAR UNA CUENTA', 'CUENTAS');
insert into PROCESOS values (9, 1103, 'IMPRIMIR CUENTAS', 'CUENTAS');
insert into PROCESOS values (9, 1104, 'DESCUENTOS EN CUENTAS', 'CUENTAS');
insert into PROCESOS values (9, 1105, 'CARGOS EN CUENTAS', 'CUENTAS');
insert into PROCESOS values (9, 1106, 'PAGAR CUENTAS', 'CUENTAS');
insert into PROCESOS values (9, 1107, 'FORMAS DE PAGO QUE REQUIEREN AUTORIZACIÓN', 'CUENTAS');
insert into PROCESOS values (9, 1108, 'CANCELAR CUENTAS', 'CUENTAS');
insert into PROCESOS values (9, 1109, 'CAMBIAR DATOS DE LA CUENTA Y JUNTAR CUENTAS', 'CUENTAS');
insert into PROCESOS values (9, 1110, 'CAMBIAR LA FORMA DE PAGO DE UNA CUENTA PAGADA', 'CUENTAS');
insert into PROCESOS values (9, 1111, 'ABRIR UNA MESA NUEVA', 'CUENTAS');
insert into PROCESOS values (9, 1112, 'RE-IMPRIMIR CUENTAS', 'CUENTAS');
insert into PROCESOS values (9, 1113, 'SERVICIO PARA LLEVAR', 'CUENTAS');
insert into PROCESOS values (9, 1201, 'CAPTURAR PRODUCTOS', 'CAPTURA');
insert into PROCESOS values (9, 1202, 'ELIMINAR PRODUCTOS Y DEVOLUCIONES', 'CAPTURA');
insert into PROCESOS values (9, 1203, 'MOVER PRODUCTOS ENTRE CUENTAS', 'CAPTURA');
insert into PROCESOS values (9, 1204, 'CORTESÍAS', 'CAPTURA');
insert into PROCESOS values (9, 1205, 'CAMBIAR EL PRECIO DE UN PRODUCTO', 'CAPTURA');
insert into PROCESOS values (9, 1206, 'RE-IMPRIMIR COMANDAS', 'CAPTURA');
insert into PROCESOS values (9, 1207, 'ACTIVAR Y DESACTIVAR PRODUCTOS DE LA CARTA', 'CAPTURA');
insert into PROCESOS values (9, 1401, 'FUNCIONES DE CAJERO', 'FUNCIONES DE CAJA');
insert into PROCESOS values (9, 1402, 'INFORMES DE PRODUCTOS Y OPCIONES VENDIDOS', 'FUNCIONES DE CAJA');
insert into PROCESOS values (9, 1403, 'INFORME DE CUENTAS Y PROPINAS', 'FUNCIONES DE CAJA');
insert into PROCESOS values (9, 1404, 'POOL DE PROPINAS', 'FUNCIONES DE CAJA');
insert into PROCESOS values (9, 1405, 'INFORMES DE CUENTAS Y DE MOVIMIENTOS DE CAJA', 'FUNCIONES DE CAJA');
insert into PROCESOS values (9, 1406, 'RESUMEN DE OPCIONES', 'FUNCIONES DE CAJA');
insert into PROCESOS values (9, 1501, 'CORTE PARCIAL', 'CORTES');
insert into PROCESOS values (9, 1502, 'CORTE DE TURNO (CORTE X)', 'CORTES');
insert into PROCESOS values (9, 1503, 'CORTE DE CAJA (CORTE Z) Y MOVIMIENTOS DE CAJA', 'CORTES');
insert into PROCESOS values (9, 1601, 'FACTURACIÓN', 'FACTURACION');
insert into PROCESOS values (9, 1602, 'IMPRIMIR FACTURAS', 'FACTURACION');
insert into PROCESOS values (9, 1603, 'CAMBIAR DATOS DEL CLIENTE A FACTURAR', 'FACTURACION');
insert into PROCESOS values (9, 1604, 'EDITAR EL FORMATO DE FACTURA', 'FACTURACION');
insert into PROCESOS values (9, 1605, 'FACTURAR UNA CUENTA YA FACTURADA', 'FACTURACION');

-- Processes of the back office (VendaroAd): by hundreds per window, xx00
-- opens it, xx01 adds, xx02 modifies, xx03 deletes, higher units for the
-- window's special operations.
insert into PROCESOS values (9, 5001, 'PARÁMETROS', 'PARAMETROS');
insert into PROCESOS values (9, 5002, 'USUARIOS Y PERFILES', 'SEGURIDAD');
insert into PROCESOS values (9, 5100, 'DATOS GENERALES', 'CATALOGOS');
insert into PROCESOS values (9, 5101, 'AGREGAR DATOS GENERALES', 'CATALOGOS');
insert into PROCESOS values (9, 5102, 'MODIFICAR DATOS GENERALES', 'CATALOGOS');
insert into PROCESOS values (9, 5103, 'ELIMINAR DATOS GENERALES', 'CATALOGOS');
insert into PROCESOS values (9, 5200, 'SUCURSALES', 'CATALOGOS');
insert into PROCESOS values (9, 5201, 'AGREGAR SUCURSALES', 'CATALOGOS');
insert into PROCESOS values (9, 5202, 'MODIFICAR SUCURSALES', 'CATALOGOS');
insert into PROCESOS values (9, 5203, 'ELIMINAR SUCURSALES', 'CATALOGOS');
insert into PROCESOS values (9, 5204, 'FORMAS DE PAGO DE LA SUCURSAL', 'CATALOGOS');
insert into PROCESOS values (9, 5205, 'CARTAS DE LA SUCURSAL', 'CATALOGOS');
insert into PROCESOS values (9, 5300, 'GRUPOS DE PRODUCTO', 'CATALOGOS');
insert into PROCESOS values (9, 5301, 'AGREGAR GRUPOS DE PRODUCTO', 'CATALOGOS');
insert into PROCESOS values (9, 5302, 'MODIFICAR GRUPOS DE PRODUCTO', 'CATALOGOS');
insert into PROCESOS values (9, 5303, 'ELIMINAR GRUPOS DE PRODUCTO', 'CATALOGOS');
insert into PROCESOS values (9, 5304, 'OPCIONES DE GRUPO', 'CATALOGOS');
insert into PROCESOS values (9, 5305, 'NUEVA OPCIÓN DE GRUPO', 'CATALOGOS');
insert into PROCESOS values (9, 5306, 'BORRAR OPCIÓN DE GRUPO', 'CATALOGOS');
insert into PROCESOS values (9, 5400, 'PRODUCTOS', 'CATALOGOS');
insert into PROCESOS values (9, 5401, 'AGREGAR Y ELIMINAR PRODUCTOS', 'CATALOGOS');
insert into PROCESOS values (9, 5402, 'MODIFICAR PRODUCTOS', 'CATALOGOS');
insert into PROCESOS values (9, 5403, 'ELIMINAR PRODUCTOS', 'CATALOGOS');
insert into PROCESOS values (9, 5404, 'OPCIONES DE PRODUCTO', 'CATALOGOS');
insert into PROCESOS values (9, 5405, 'NUEVA OPCIÓN DE PRODUCTO', 'CATALOGOS');
insert into PROCESOS values (9, 5406, 'BORRAR OPCIÓN DE PRODUCTO', 'CATALOGOS');
insert into PROCESOS values (9, 5407, 'IMPRIMIR CATÁLOGO DE PRODUCTOS', 'CATALOGOS');
insert into PROCESOS values (9, 5500, 'FORMAS DE PAGO', 'CATALOGOS');
insert into PROCESOS values (9, 5501, 'AGREGAR FORMAS DE PAGO', 'CATALOGOS');
insert into PROCESOS values (9, 5502, 'MODIFICAR FORMAS DE PAGO', 'CATALOGOS');
insert into PROCESOS values (9, 5503, 'ELIMINAR FORMAS DE PAGO', 'CATALOGOS');
insert into PROCESOS values (9, 5600, 'LUGARES DE IMPRESIÓN', 'CATALOGOS');
insert into PROCESOS values (9, 5601, 'AGREGAR LUGARES DE IMPRESIÓN', 'CATALOGOS');
insert into PROCESOS values (9, 5602, 'MODIFICAR LUGARES DE IMPRESIÓN', 'CATALOGOS');
insert into PROCESOS values (9, 5603, 'ELIMINAR LUGARES DE IMPRESIÓN', 'CATALOGOS');
insert into PROCESOS values (9, 5700, 'CARTAS Y SECCIONES', 'CATALOGOS');
insert into PROCESOS values (9, 5701, 'AGREGAR SECCIONES', 'CATALOGOS');
insert into PROCESOS values (9, 5702, 'MODIFICAR SECCIONES', 'CATALOGOS');
insert into PROCESOS values (9, 5703, 'ELIMINAR SECCIONES', 'CATALOGOS');
insert into PROCESOS values (9, 5704, 'ASIGNAR PRODUCTOS A SECCIONES', 'CATALOGOS');
insert into PROCESOS values (9, 5800, 'TIPOS DE MOVIMIENTOS DE CAJA', 'CATALOGOS');
insert into PROCESOS values (9, 5801, 'AGREGAR TIPOS DE MOVIMIENTOS DE CAJA', 'CATALOGOS');
insert into PROCESOS values (9, 5802, 'MODIFICAR TIPOS DE MOVIMIENTOS DE CAJA', 'CATALOGOS');
insert into PROCESOS values (9, 5803, 'ELIMINAR TIPOS DE MOVIMIENTOS DE CAJA', 'CATALOGOS');
insert into PROCESOS values (9, 5900, 'UNIDADES DE MEDIDA', 'CATALOGOS');
insert into PROCESOS values (9, 5901, 'AGREGAR UNIDADES DE MEDIDA', 'CATALOGOS');
insert into PROCESOS values (9, 5902, 'MODIFICAR UNIDADES DE MEDIDA', 'CATALOGOS');
insert into PROCESOS values (9, 5903, 'ELIMINAR UNIDADES DE MEDIDA', 'CATALOGOS');
insert into PROCESOS values (9, 6000, 'INFORMES DE INGRESOS', 'INFORMES');
insert into PROCESOS values (9, 6001, 'INFORME DE CAJEROS', 'INFORMES');
insert into PROCESOS values (9, 6002, 'INGRESOS POR DÍA', 'INFORMES');
insert into PROCESOS values (9, 6100, 'INFORMES DE CUENTAS', 'INFORMES');
insert into PROCESOS values (9, 6101, 'CONSECUTIVO, CLIENTES Y FORMAS DE PAGO', 'INFORMES');
insert into PROCESOS values (9, 6102, 'DETALLE DE CUENTAS', 'INFORMES');
insert into PROCESOS values (9, 6103, 'PRODUCTIVIDAD DE MESEROS', 'INFORMES');
insert into PROCESOS values (9, 6104, 'CANCELACIONES DE CUENTAS', 'INFORMES');
insert into PROCESOS values (9, 6105, 'MOVIMIENTOS DE CAJA', 'INFORMES');
insert into PROCESOS values (9, 6200, 'INFORMES DE PRODUCTOS', 'INFORMES');
insert into PROCESOS values (9, 6201, 'LOS MÁS VENDIDOS', 'INFORMES');
insert into PROCESOS values (9, 6202, 'PRODUCTOS POR MESERO', 'INFORMES');
insert into PROCESOS values (9, 6203, 'PRODUCTOS DE CORTESÍA', 'INFORMES');
insert into PROCESOS values (9, 6204, 'CANCELACIONES DE PRODUCTOS', 'INFORMES');
insert into PROCESOS values (9, 6205, 'PRODUCTOS POR ÁREA', 'INFORMES');
insert into PROCESOS values (9, 6300, 'ÁREAS DE TRABAJO', 'CATALOGOS');
insert into PROCESOS values (9, 6301, 'AGREGAR ÁREAS DE TRABAJO', 'CATALOGOS');
insert into PROCESOS values (9, 6302, 'MODIFICAR ÁREAS DE TRABAJO', 'CATALOGOS');
insert into PROCESOS values (9, 6303, 'ELIMINAR ÁREAS DE TRABAJO', 'CATALOGOS');
insert into PROCESOS values (9, 6400, 'CONTROL DE FACTURAS', 'CATALOGOS');
insert into PROCESOS values (9, 6401, 'AGREGAR FOLIOS DE FACTURAS', 'CATALOGOS');
insert into PROCESOS values (9, 6402, 'MODIFICAR FOLIOS DE FACTURAS', 'CATALOGOS');
insert into PROCESOS values (9, 6403, 'ELIMINAR FOLIOS DE FACTURAS', 'CATALOGOS');
insert into PROCESOS values (9, 6500, 'CLIENTES', 'CLIENTES');
insert into PROCESOS values (9, 6501, 'AGREGAR CLIENTES', 'CLIENTES');
insert into PROCESOS values (9, 6502, 'MODIFICAR CLIENTES', 'CLIENTES');
insert into PROCESOS values (9, 6503, 'ELIMINAR CLIENTES', 'CLIENTES');
insert into PROCESOS values (9, 10100, 'ALMACENES', 'INVENTARIOS');
insert into PROCESOS values (9, 10101, 'AGREGAR ALMACENES', 'INVENTARIOS');
insert into PROCESOS values (9, 10102, 'MODIFICAR ALMACENES', 'INVENTARIOS');
insert into PROCESOS values (9, 10103, 'ELIMINAR ALMACENES', 'INVENTARIOS');
insert into PROCESOS values (9, 10200, 'PROVEEDORES', 'INVENTARIOS');
insert into PROCESOS values (9, 10201, 'AGREGAR PROVEEDORES', 'INVENTARIOS');
insert into PROCESOS values (9, 10202, 'MODIFICAR PROVEEDORES', 'INVENTARIOS');
insert into PROCESOS values (9, 10203, 'ELIMINAR PROVEEDORES', 'INVENTARIOS');
insert into PROCESOS values (9, 10300, 'IMPUESTOS', 'INVENTARIOS');
insert into PROCESOS values (9, 10301, 'AGREGAR IMPUESTOS', 'INVENTARIOS');
insert into PROCESOS values (9, 10302, 'MODIFICAR IMPUESTOS', 'INVENTARIOS');
insert into PROCESOS values (9, 10303, 'ELIMINAR IMPUESTOS', 'INVENTARIOS');
insert into PROCESOS values (9, 10400, 'ARTÍCULOS (INSUMOS)', 'INVENTARIOS');
insert into PROCESOS values (9, 10401, 'AGREGAR ARTÍCULOS', 'INVENTARIOS');
insert into PROCESOS values (9, 10402, 'MODIFICAR ARTÍCULOS', 'INVENTARIOS');
insert into PROCESOS values (9, 10403, 'ELIMINAR ARTÍCULOS', 'INVENTARIOS');
insert into PROCESOS values (9, 10404, 'IMPRIMIR CATÁLOGO DE ARTÍCULOS', 'INVENTARIOS');
insert into PROCESOS values (9, 10500, 'SUB-RECETAS Y KITS', 'INVENTARIOS');
insert into PROCESOS values (9, 10501, 'AGREGAR LÍNEAS DE KIT', 'INVENTARIOS');
insert into PROCESOS values (9, 10502, 'ELIMINAR LÍNEAS DE KIT', 'INVENTARIOS');
insert into PROCESOS values (9, 10600, 'RECETAS', 'INVENTARIOS');
insert into PROCESOS values (9, 10601, 'AGREGAR LÍNEAS DE RECETA', 'INVENTARIOS');
insert into PROCESOS values (9, 10602, 'ELIMINAR LÍNEAS DE RECETA', 'INVENTARIOS');
insert into PROCESOS values (9, 11100, 'ENTRADAS DE ALMACÉN', 'INVENTARIOS');
insert into PROCESOS values (9, 11101, 'AGREGAR ENTRADAS', 'INVENTARIOS');
insert into PROCESOS values (9, 11102, 'MODIFICAR ENTRADAS', 'INVENTARIOS');
insert into PROCESOS values (9, 11104, 'IMPRIMIR ENTRADAS', 'INVENTARIOS');
insert into PROCESOS values (9, 11200, 'SALIDAS DE ALMACÉN', 'INVENTARIOS');
insert into PROCESOS values (9, 11201, 'AGREGAR SALIDAS', 'INVENTARIOS');
insert into PROCESOS values (9, 11202, 'MODIFICAR SALIDAS', 'INVENTARIOS');
insert into PROCESOS values (9, 11204, 'IMPRIMIR SALIDAS', 'INVENTARIOS');
insert into PROCESOS values (9, 11300, 'TRASPASOS', 'INVENTARIOS');
insert into PROCESOS values (9, 11301, 'AGREGAR TRASPASOS', 'INVENTARIOS');
insert into PROCESOS values (9, 11302, 'MODIFICAR TRASPASOS', 'INVENTARIOS');
insert into PROCESOS values (9, 11304, 'IMPRIMIR TRASPASOS', 'INVENTARIOS');
insert into PROCESOS values (9, 11400, 'INVENTARIO FÍSICO', 'INVENTARIOS');
insert into PROCESOS values (9, 11401, 'CIERRE DEL PERIODO', 'INVENTARIOS');
insert into PROCESOS values (9, 11402, 'IMPRIMIR HOJA DE INVENTARIO FÍSICO', 'INVENTARIOS');
insert into PROCESOS values (9, 11500, 'EXISTENCIAS', 'INVENTARIOS');
insert into PROCESOS values (9, 11501, 'SUGERENCIA DE COMPRA', 'INVENTARIOS');
insert into PROCESOS values (9, 11502, 'KARDEX DE ARTÍCULOS', 'INVENTARIOS');
insert into PROCESOS values (9, 11503, 'RECETARIO', 'INVENTARIOS');
insert into PROCESOS values (9, 11600, 'ENTRADAS DIRECTAS', 'INVENTARIOS');
insert into PROCESOS values (9, 11601, 'AGREGAR ENTRADAS DIRECTAS', 'INVENTARIOS');

-- Permissions. The administrator holds every process.
insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO)
select ID_SISTEMA, 1, ID_PROCESO from PROCESOS where ID_SISTEMA = 9;

-- The cashier: the cashier terminal's program, checks, capture, cashier
-- functions, cuts and invoicing.
insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO)
select ID_SISTEMA, 2, ID_PROCESO from PROCESOS
 where ID_SISTEMA = 9
   and (ID_PROCESO = 1001
        or ID_PROCESO between 1101 and 1113
        or ID_PROCESO between 1201 and 1207
        or ID_PROCESO between 1401 and 1406
        or ID_PROCESO between 1501 and 1503
        or ID_PROCESO between 1601 and 1605);

-- The waiter: checks (access, print, discounts, new tables) and capture;
-- neither the cashier terminal (1001) nor closing the program (1002).
insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO)
select ID_SISTEMA, 3, ID_PROCESO from PROCESOS
 where ID_SISTEMA = 9
   and (ID_PROCESO in (1101, 1103, 1104, 1111)
        or ID_PROCESO between 1201 and 1207);
commit;
