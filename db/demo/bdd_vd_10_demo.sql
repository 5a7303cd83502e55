-- BDD_VD.FDB demo data: the restaurant "La Cazuela" with one branch, a menu
-- of nested sections and products, print locations, payment methods, a
-- customer with credit, and a small inventory with stock and recipes.
-- Pictures are added by bdd_vd_20_imagenes.sql.

-- Company data and its invoice folio range. Branch 1 invoices with it
-- (FACTURAS_CBB '1'), so its invoices are numbered from 1.
insert into t_datos_generales (id, nombre, calle_num, colonia, ciudad, estado, cp,
                               tel_1, tel_2, fax, rfc, adicional_1, adicional_2,
                               adicional_3, nota_1, nota_2, nota_3, id_folios)
values (1, 'RESTAURANTE LA CAZUELA, S.A. DE C.V.', 'AV. JUÁREZ 123', 'CENTRO',
        'OAXACA DE JUÁREZ', 'OAXACA', '68000', '951 516 0000', '951 516 0001', '',
        'RLC010101AB1', 'COCINA OAXAQUEÑA TRADICIONAL', 'ABIERTO DE 8:00 A 23:00',
        '¡GRACIAS POR SU VISITA!', 'Precios en moneda nacional, IVA incluido.',
        'Propina no incluida.', '', 1);

insert into t_facturas_folios (id_folios, folio_ini, folio_fin, folio_act, num_aprobacion,
                               fecha_aprobacion, folios_vigentes, fecha_fin)
values (1, 1, 500, 1, '12345678', cast(current_date as timestamp), 1,
        dateadd(2 year to current_date));

-- Branch 1 starts with its day and turn cut, so the first cashier opens a day.
insert into t_sucursales (id_sucursal, descripcion, fecha_operacion, turno_operacion,
                          folio_cuentas, folio_cortes, efectivo_inicial, efectivo_maximo,
                          corte_caja, corte_turno, id_cajero, id_carta_uso,
                          id_datos_generales, suc_mov_vta, suc_mov_dev)
values (1, 'SUCURSAL CENTRO', current_date, 1, 0, 0, 500, 5000, 1, 1, 0, 1, 1, 0, 0);

-- Catalogue 1: product groups (top-level groups have parent 0 and hold
-- groups; products and articles go in the child groups).
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 1, 'ALIMENTOS', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 2, 'BEBIDAS', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 3, 'INSUMOS', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 4, 'SERVICIOS', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 10, 'ENTRADAS', 1);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 11, 'PLATOS FUERTES', 1);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 12, 'POSTRES', 1);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 20, 'REFRESCOS Y AGUAS', 2);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 21, 'CAFÉS', 2);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 22, 'CERVEZAS', 2);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 30, 'ABARROTES', 3);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 31, 'CARNES', 3);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 32, 'LÁCTEOS', 3);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 33, 'BEBIDAS EMBOTELLADAS', 3);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 34, 'SUB-RECETAS', 3);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 40, 'VARIOS', 4);

-- Catalogue 2: units of measure.
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (2, 1, 'PIEZA', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (2, 2, 'KILOGRAMO', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (2, 3, 'GRAMO', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (2, 4, 'LITRO', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (2, 5, 'MILILITRO', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (2, 6, 'CAJA', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (2, 7, 'ORDEN', 0);

-- Catalogue 11: warehouses (1 main, 2 and 3 sub-warehouses).
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (11, 1, 'ALMACÉN GENERAL', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (11, 2, 'COCINA', 1);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (11, 3, 'BARRA', 1);

-- Catalogue 3: print locations (the description is the printer queue;
-- num_2 the warehouse their lines discharge; texto_2 the printer traits).
insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2, texto_1, texto_2)
values (3, 1, 'COCINA', 1, 2, '', '');
insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2, texto_1, texto_2)
values (3, 2, 'BARRA', 2, 3, '', '57MM DOBLEALTO');

-- Catalogue 5: product options (num_1 1: the option has a recipe).
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, 1, 'CEBOLLA', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, 2, 'CILANTRO', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, 3, 'SALSA VERDE', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, 4, 'SALSA ROJA', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, 5, 'QUESO EXTRA', 1);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, 6, 'TÉRMINO MEDIO', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, 7, 'BIEN COCIDO', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, 8, 'LIMÓN', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, 9, 'SAL', 0);

-- Catalogue 7: the menu; catalogue 8: the menu given to branch 1.
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (7, 1, 'CARTA GENERAL', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (8, 1, '', 1, 0);

-- Catalogue 9: work areas.
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (9, 1, 'SALÓN', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (9, 2, 'TERRAZA', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (9, 3, 'BARRA', 0);

-- Catalogue 10: cancellation reasons (num_1 1: affects stock; num_2 0 for
-- a whole check, 1 for a product line).
insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (10, 1, 'ERROR DE CAPTURA', 0, 1);
insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (10, 2, 'PRODUCTO EN MAL ESTADO', 1, 1);
insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (10, 3, 'EL CLIENTE CAMBIÓ DE OPINIÓN', 1, 1);
insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (10, 4, 'EL CLIENTE SE RETIRÓ', 0, 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (10, 5, 'CUENTA DUPLICADA', 0, 0);

-- Catalogue 13: tax rates (num_1 the rate in percent).
insert into t_catalogos (id_catalogo, id, descripcion, num_1, texto_1) values (13, 1, 'IVA 16%', 16, 'TASA GENERAL');
insert into t_catalogos (id_catalogo, id, descripcion, num_1, texto_1) values (13, 2, 'TASA 0%', 0, 'ALIMENTOS BÁSICOS');
insert into t_catalogos (id_catalogo, id, descripcion, num_1, texto_1) values (13, 3, 'IVA 8%', 8, 'REGIÓN FRONTERIZA');

-- Catalogue 14: cash-movement kinds (num_1 1 money in, 0 money out).
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (14, 1, 'FONDO DE CAJA', 1);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (14, 2, 'ENTRADA DE EFECTIVO', 1);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (14, 3, 'RETIRO PARCIAL', 0);
insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (14, 4, 'PAGO A PROVEEDOR', 0);

-- Payment methods, all enabled in branch 1.
insert into t_formas_pago (id_fp, descripcion, permite_dar_cambio, requiere_autorizacion,
                           es_informativo, es_efectivo, moneda_extranjera, tipo_cambio,
                           requiere_referencia, sistema)
values (1, 'EFECTIVO', 1, 0, 0, 1, 0, 1, 0, 1);
insert into t_formas_pago (id_fp, descripcion, permite_dar_cambio, requiere_autorizacion,
                           es_informativo, es_efectivo, moneda_extranjera, tipo_cambio,
                           requiere_referencia, sistema)
values (2, 'TARJETA DE CRÉDITO O DÉBITO', 0, 0, 0, 0, 0, 1, 1, 0);
insert into t_formas_pago (id_fp, descripcion, permite_dar_cambio, requiere_autorizacion,
                           es_informativo, es_efectivo, moneda_extranjera, tipo_cambio,
                           requiere_referencia, sistema)
values (3, 'DÓLARES', 1, 0, 0, 1, 1, 17.5, 0, 0);
insert into t_formas_pago (id_fp, descripcion, permite_dar_cambio, requiere_autorizacion,
                           es_informativo, es_efectivo, moneda_extranjera, tipo_cambio,
                           requiere_referencia, sistema)
values (4, 'CRÉDITO A CLIENTE', 0, 1, 0, 0, 0, 1, 0, 1);

insert into t_sucursal_fp (id_sucursal, id_fp, porcent_descto, porcent_cargo) values (1, 1, 0, 0);
insert into t_sucursal_fp (id_sucursal, id_fp, porcent_descto, porcent_cargo) values (1, 2, 0, 0);
insert into t_sucursal_fp (id_sucursal, id_fp, porcent_descto, porcent_cargo) values (1, 3, 0, 0);
insert into t_sucursal_fp (id_sucursal, id_fp, porcent_descto, porcent_cargo) values (1, 4, 0, 0);

-- Parameters. tipo 0: general; tipo 1: branch 1 (a new branch copies them).
-- tipo_editor: 0 number, 1 text, 2 check box ('1'/'0'), 3 date.
insert into t_parametros values (0, 'CARACTER_CAMBIO', 'Carácter que pasa del usuario a la contraseña al iniciar sesión', '.', 1, 'GENERAL');
insert into t_parametros values (0, 'PERFIL_MESERO', 'Perfil de los meseros', '3', 0, 'GENERAL');
insert into t_parametros values (0, 'ID_FP_CXC', 'Forma de pago de crédito (genera cuenta por cobrar)', '4', 0, 'CREDITO');
insert into t_parametros values (0, 'TIEMPO_PAGO_CXC', 'Días de plazo de las cuentas por cobrar', '30', 0, 'CREDITO');
insert into t_parametros values (0, 'ID_PROD_PAGO_CXC', 'Producto del pago de cuentas por cobrar', '900', 0, 'CREDITO');
insert into t_parametros values (0, 'ID_FP_EFECTIVO', 'Forma de pago en efectivo (pago rápido)', '1', 0, 'GENERAL');
insert into t_parametros values (0, 'GPO_SUBRECETAS', 'Grupo de artículos de las sub-recetas (kits)', '34', 0, 'ALMACEN');
insert into t_parametros values (0, 'EXIST_NEG', 'Permitir existencias negativas', '0', 2, 'ALMACEN');
insert into t_parametros values (0, 'PERIODO_ALMACEN', 'Periodo de almacén en uso (mes)', cast(extract(month from current_date) as varchar(2)), 0, 'ALMACEN');
insert into t_parametros values (0, 'ANIO_ALMACEN', 'Año del periodo de almacén en uso', cast(extract(year from current_date) as varchar(4)), 0, 'ALMACEN');
insert into t_parametros values (0, 'TIEMPO_PAGO', 'Minutos tras la impresión para marcar una cuenta como vencida', '30', 0, 'GENERAL');

insert into t_parametros values (1, 'PORCENT_IMPTOS', 'Porcentaje de impuestos', '16', 0, 'CUENTAS');
insert into t_parametros values (1, 'DESGLOSAR_IMPTOS', 'Desglosar impuestos en el ticket', '1', 2, 'CUENTAS');
insert into t_parametros values (1, 'CALCULA_PROPINA', 'Calcular e imprimir la propina', '0', 2, 'CUENTAS');
insert into t_parametros values (1, 'RESUMEN_CTAS_A', 'Mostrar el resumen de cuentas abiertas', '1', 2, 'CUENTAS');
insert into t_parametros values (1, 'MENSAJE_CTAS_R', 'Repetir el aviso de cuentas impresas sin pagar', '1', 2, 'CUENTAS');
insert into t_parametros values (1, 'MODIF_CAJERO', 'Permitir cambiar el cajero al iniciar operaciones', '1', 2, 'OPERACION');
insert into t_parametros values (1, 'FACTURAS_CBB', 'Facturas impresas con folios aprobados (CBB)', '1', 2, 'FACTURACION');
insert into t_parametros values (1, 'CARTA_ALFA', 'Productos de la carta en orden alfabético', '0', 2, 'OPERACION');
insert into t_parametros values (1, 'TIEMPO_ESPERA_TM', 'Minutos de espera de la terminal de mesero', '5', 0, 'OPERACION');
insert into t_parametros values (1, 'SUMA_PRECIO_OP', 'Sumar el precio de las opciones al producto', '1', 2, 'CUENTAS');
insert into t_parametros values (1, 'LINEAS_TICKET', 'Líneas en blanco al final del ticket', '5', 0, 'IMPRESION');
insert into t_parametros values (1, 'PRECIO_COMAND', 'Imprimir precios en las comandas', '0', 2, 'IMPRESION');
insert into t_parametros values (1, 'COMENS_COMAND', 'Imprimir el comensal en las comandas', '1', 2, 'IMPRESION');
insert into t_parametros values (1, 'COPIA_COMANDA', 'Imprimir una copia de cada comanda', '0', 2, 'IMPRESION');
insert into t_parametros values (1, 'ID_IMP_SD', 'Lugar de impresión que lleva el total de los pedidos a domicilio', '1', 0, 'IMPRESION');
insert into t_parametros values (1, 'IMP_DATOS_CTE', 'Imprimir los datos del cliente en comanda y ticket', '1', 2, 'IMPRESION');
insert into t_parametros values (1, 'OPCIONES_IMPRE', 'Opciones adicionales al imprimir la cuenta', '1', 2, 'CUENTAS');
insert into t_parametros values (1, 'SERV_DOMICILIO', 'Servicio a domicilio', '1', 2, 'CUENTAS');
insert into t_parametros values (1, 'PORCENT_PROPINA', 'Porcentaje de propina', '10', 0, 'CUENTAS');
insert into t_parametros values (1, 'ABRIR_CAJON', 'Abrir el cajón de dinero al pagar', '1', 2, 'CAJA');
insert into t_parametros values (1, 'CLIENTES_CREDITO', 'Crédito a clientes', '1', 2, 'CREDITO');
insert into t_parametros values (1, 'TICKET_VENTA', 'Imprimir el ticket de venta al pagar', '1', 2, 'CAJA');
insert into t_parametros values (1, 'TICKET_PAGO', 'Imprimir el comprobante de pago', '0', 2, 'CAJA');
insert into t_parametros values (1, 'TICKET_33', 'Tickets para impresora de 57 mm (31 columnas)', '0', 2, 'IMPRESION');
insert into t_parametros values (1, 'ARCHIVO_INTERFAZ', 'Generar el archivo de interfaz en el corte de caja', '0', 2, 'CAJA');
insert into t_parametros values (1, 'SEPARA_X_AREAS', 'Separar el archivo de interfaz por áreas', '0', 2, 'CAJA');
insert into t_parametros values (1, 'RUTA_INTERFAZ', 'Carpeta del archivo de interfaz', '', 1, 'CAJA');
insert into t_parametros values (1, 'IMPRESORA_FACT', 'Impresora de facturas', '', 1, 'FACTURACION');
insert into t_parametros values (1, 'MUESTRA_PUBLICIDAD', 'Imprimir la publicidad en el ticket', '0', 2, 'IMPRESION');
insert into t_parametros values (1, 'MUESTRA_PROPINA', 'Mostrar la propina en el ticket', '1', 2, 'IMPRESION');
insert into t_parametros values (1, 'PROPINA_AL_PIE', 'Imprimir la propina al pie del ticket', '0', 2, 'IMPRESION');
insert into t_parametros values (1, 'TEXTO_PROPINA', 'Texto de la propina en el ticket', 'Propina sugerida', 1, 'IMPRESION');
insert into t_parametros values (1, 'CAMBIAR_AREA', 'Permitir cambiar el área de una cuenta', '1', 2, 'CUENTAS');
insert into t_parametros values (1, 'UTILIZA_CLIENTES', 'Las cuentas llevan cliente', '1', 2, 'CUENTAS');
insert into t_parametros values (1, 'CLIENTE_EN_TERM', 'Capturar el cliente en la terminal', '1', 2, 'CUENTAS');

-- The menu: two top-level sections that hold sections, which hold products.
insert into t_secciones_carta (id_carta, id_seccion, descripcion, id_seccion_padre, posicion, activo) values (1, 1, 'ALIMENTOS', 0, 1, 1);
insert into t_secciones_carta (id_carta, id_seccion, descripcion, id_seccion_padre, posicion, activo) values (1, 2, 'ENTRADAS', 1, 1, 1);
insert into t_secciones_carta (id_carta, id_seccion, descripcion, id_seccion_padre, posicion, activo) values (1, 3, 'PLATOS FUERTES', 1, 2, 1);
insert into t_secciones_carta (id_carta, id_seccion, descripcion, id_seccion_padre, posicion, activo) values (1, 4, 'POSTRES', 1, 3, 1);
insert into t_secciones_carta (id_carta, id_seccion, descripcion, id_seccion_padre, posicion, activo) values (1, 5, 'BEBIDAS', 0, 2, 1);
insert into t_secciones_carta (id_carta, id_seccion, descripcion, id_seccion_padre, posicion, activo) values (1, 6, 'REFRESCOS Y AGUAS', 5, 1, 1);
insert into t_secciones_carta (id_carta, id_seccion, descripcion, id_seccion_padre, posicion, activo) values (1, 7, 'CAFÉS', 5, 2, 1);
insert into t_secciones_carta (id_carta, id_seccion, descripcion, id_seccion_padre, posicion, activo) values (1, 8, 'CERVEZAS', 5, 3, 1);

-- Products: kitchen dishes print at COCINA (1), drinks at BARRA (2).
-- Columns: id, name, group, unit, price, price 2, price 3, cost, barcode,
-- print location, stock, note required.
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (1, 'GUACAMOLE', 10, 7, 85, 85, 85, 28, '', 1, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (2, 'SOPA DE TORTILLA', 10, 7, 70, 70, 70, 18, '', 1, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (3, 'QUESO FUNDIDO', 10, 7, 95, 95, 95, 30, '', 1, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (4, 'ENSALADA CÉSAR', 10, 7, 90, 90, 90, 25, '', 1, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (5, 'TACOS AL PASTOR', 11, 7, 110, 110, 110, 35, '', 1, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (6, 'ENCHILADAS VERDES', 11, 7, 120, 120, 120, 32, '', 1, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (7, 'ARRACHERA', 11, 7, 240, 240, 240, 95, '', 1, 0, 1);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (8, 'PECHUGA A LA PLANCHA', 11, 7, 165, 165, 165, 50, '', 1, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (9, 'HAMBURGUESA DE LA CASA', 11, 7, 145, 145, 145, 45, '', 1, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (10, 'CHILES EN NOGADA', 11, 7, 210, 210, 210, 70, '', 1, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (11, 'FLAN NAPOLITANO', 12, 1, 55, 55, 55, 12, '', 1, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (12, 'PASTEL DE CHOCOLATE', 12, 1, 65, 65, 65, 18, '', 1, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (13, 'CHURROS CON CAJETA', 12, 7, 60, 60, 60, 14, '', 1, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (14, 'REFRESCO DE COLA', 20, 1, 35, 35, 35, 12, '7501055300075', 2, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (15, 'AGUA DE JAMAICA', 20, 1, 30, 30, 30, 6, '', 2, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (16, 'AGUA MINERAL', 20, 1, 32, 32, 32, 10, '7501055301157', 2, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (17, 'LIMONADA', 20, 1, 35, 35, 35, 7, '', 2, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (18, 'CAFÉ AMERICANO', 21, 1, 30, 30, 30, 6, '', 2, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (19, 'CAPUCHINO', 21, 1, 45, 45, 45, 10, '', 2, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (20, 'CAFÉ DE OLLA', 21, 1, 35, 35, 35, 7, '', 2, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (21, 'CERVEZA CLARA', 22, 1, 45, 45, 45, 15, '7501064191015', 2, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (22, 'CERVEZA OSCURA', 22, 1, 48, 48, 48, 16, '', 2, 0, 0);
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (23, 'MICHELADA', 22, 1, 65, 65, 65, 20, '', 2, 0, 0);
-- A product that is also an article (same number, article 110 below): what
-- a counter sale or a return of it sells moves the article's stock.
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (110, 'AGUA NATURAL 600 ML', 20, 1, 18, 18, 18, 6, '110', 2, 0, 0);
-- Product of the line that pays a receivable (parameter ID_PROD_PAGO_CXC);
-- not placed in the menu.
insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota)
values (900, 'PAGO DE CUENTA POR COBRAR', 40, 1, 0, 0, 0, 0, '', 1, 0, 0);

-- Products placed in the menu's leaf sections.
insert into t_prod_carta values (1, 2, 1, 1, 1);
insert into t_prod_carta values (1, 2, 2, 2, 1);
insert into t_prod_carta values (1, 2, 3, 3, 1);
insert into t_prod_carta values (1, 2, 4, 4, 1);
insert into t_prod_carta values (1, 3, 5, 1, 1);
insert into t_prod_carta values (1, 3, 6, 2, 1);
insert into t_prod_carta values (1, 3, 7, 3, 1);
insert into t_prod_carta values (1, 3, 8, 4, 1);
insert into t_prod_carta values (1, 3, 9, 5, 1);
insert into t_prod_carta values (1, 3, 10, 6, 1);
insert into t_prod_carta values (1, 4, 11, 1, 1);
insert into t_prod_carta values (1, 4, 12, 2, 1);
insert into t_prod_carta values (1, 4, 13, 3, 1);
insert into t_prod_carta values (1, 6, 14, 1, 1);
insert into t_prod_carta values (1, 6, 15, 2, 1);
insert into t_prod_carta values (1, 6, 16, 3, 1);
insert into t_prod_carta values (1, 6, 17, 4, 1);
insert into t_prod_carta values (1, 7, 18, 1, 1);
insert into t_prod_carta values (1, 7, 19, 2, 1);
insert into t_prod_carta values (1, 7, 20, 3, 1);
insert into t_prod_carta values (1, 8, 21, 1, 1);
insert into t_prod_carta values (1, 8, 22, 2, 1);
insert into t_prod_carta values (1, 8, 23, 3, 1);

-- Options: for the group PLATOS FUERTES (op_gpo_prod 0) and for single
-- products (op_gpo_prod 1).
insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal, cantidad, precio) values (0, 11, 1, 1, 1, 0);
insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal, cantidad, precio) values (0, 11, 2, 1, 1, 0);
insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal, cantidad, precio) values (0, 11, 3, 1, 1, 0);
insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal, cantidad, precio) values (0, 11, 4, 1, 1, 0);
insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal, cantidad, precio) values (1, 7, 5, 1, 1, 15);
insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal, cantidad, precio) values (1, 7, 6, 1, 1, 0);
insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal, cantidad, precio) values (1, 7, 7, 1, 1, 0);
insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal, cantidad, precio) values (1, 21, 8, 1, 1, 0);
insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal, cantidad, precio) values (1, 21, 9, 1, 1, 0);

-- A customer with credit and one without.
insert into t_clientes (id_cliente, nombre, a_paterno, a_materno, sexo, nacionalidad,
                        fecha_nacimiento, rfc, curp, correo_e, id_tarjeta_descto, calle_num,
                        entre_calles, colonia, ciudad, estado, cp, telefono, fax,
                        observaciones, credito_asignado, credito_utilizado, credito_activo,
                        codigo_tarjeta)
values (1, 'JUAN', 'PÉREZ', 'LÓPEZ', 'M', 'MEXICANA', '1980-01-01', 'PELJ800101AB1',
        'PELJ800101HOCRPN01', 'juan.perez@example.com', 0, 'CALLE REFORMA 45',
        'ENTRE HIDALGO Y MORELOS', 'REFORMA', 'OAXACA DE JUÁREZ', 'OAXACA', '68050',
        '9515160100', '', 'Cliente frecuente con crédito.', 5000, 0, 1, '1001');
insert into t_clientes (id_cliente, nombre, a_paterno, a_materno, sexo, nacionalidad,
                        fecha_nacimiento, rfc, curp, correo_e, id_tarjeta_descto, calle_num,
                        entre_calles, colonia, ciudad, estado, cp, telefono, fax,
                        observaciones, credito_asignado, credito_utilizado, credito_activo,
                        codigo_tarjeta)
values (2, 'MARÍA', 'GARCÍA', 'RUIZ', 'F', 'MEXICANA', '1990-06-15', 'GARM900615CD2',
        '', 'maria.garcia@example.com', 0, 'AV. INDEPENDENCIA 800', '', 'CENTRO',
        'OAXACA DE JUÁREZ', 'OAXACA', '68000', '9515160200', '', '', 0, 0, 0, '1002');

-- Inventory: suppliers, articles, a kit, recipes and stock.
insert into t_proveedores (id_prov, nombre, direccion, telefono, fax, contacto)
values (1, 'DISTRIBUIDORA DEL VALLE, S.A. DE C.V.', 'CARRETERA INTERNACIONAL KM 5', '951 500 1000', '', 'ROBERTO SÁNCHEZ');
insert into t_proveedores (id_prov, nombre, direccion, telefono, fax, contacto)
values (2, 'BEBIDAS DEL SUR', 'PERIFÉRICO 200', '951 500 2000', '', 'ANA TORRES');

-- Columns: id, name, group, purchase unit, portions per unit, portion unit,
-- tax rate, shrinkage %, barcode, entry warehouse, min, reorder, max, prices.
insert into t_articulos values (101, 'TORTILLA DE MAÍZ', 30, 2, 1000, 3, 2, 0, '101', 1, 5, 10, 40, 22, 22, 22);
insert into t_articulos values (102, 'AGUACATE', 30, 2, 1000, 3, 2, 5, '102', 1, 2, 4, 20, 60, 60, 60);
insert into t_articulos values (103, 'ARRACHERA DE RES', 31, 2, 1000, 3, 2, 0, '103', 1, 2, 4, 15, 320, 320, 320);
insert into t_articulos values (104, 'QUESO OAXACA', 32, 2, 1000, 3, 2, 0, '104', 1, 1, 2, 10, 150, 150, 150);
insert into t_articulos values (105, 'REFRESCO DE COLA 355 ML', 33, 6, 24, 1, 1, 0, '7501055300075', 1, 2, 4, 20, 35, 35, 35);
insert into t_articulos values (106, 'CERVEZA CLARA 355 ML', 33, 6, 24, 1, 1, 0, '7501064191015', 1, 2, 4, 20, 45, 45, 45);
insert into t_articulos values (107, 'SALSA VERDE PREPARADA', 34, 4, 1000, 5, 2, 0, '107', 1, 0, 0, 0, 0, 0, 0);
insert into t_articulos values (108, 'TOMATE VERDE', 30, 2, 1000, 3, 2, 0, '108', 1, 1, 2, 10, 25, 25, 25);
insert into t_articulos values (109, 'CHILE SERRANO', 30, 2, 1000, 3, 2, 0, '109', 1, 1, 1, 5, 40, 40, 40);
-- Sold as it is bought (product 110): one piece a portion.
insert into t_articulos values (110, 'AGUA NATURAL 600 ML', 33, 1, 1, 1, 1, 0, '110', 1, 24, 48, 120, 18, 18, 18);

-- Kit (sub-recipe) 107: the articles that make one litre of salsa verde, in
-- each article's portion unit (grams).
insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta)
values (1, 107, 108, 800, 2, 0, 0, 1);
insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta)
values (1, 107, 109, 100, 2, 0, 0, 1);

-- Recipes of branch 1: ARRACHERA (300 g of meat, 150 g of tortilla, 50 ml of
-- the salsa kit = 50 / 1000 of its yield), GUACAMOLE, the option QUESO EXTRA
-- and the bottled drinks.
insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta)
values (1, 7, 103, 300, 2, 0, 1, 0);
insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta)
values (1, 7, 101, 150, 2, 0, 1, 0);
insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta)
values (1, 7, 107, 0.05, 2, 0, 1, 1);
insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta)
values (1, 1, 102, 250, 2, 0, 1, 0);
insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta)
values (1, 1, 101, 100, 2, 0, 1, 0);
insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta)
values (1, 5, 104, 50, 2, 1, 1, 0);
insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta)
values (1, 14, 105, 1, 3, 0, 1, 0);
insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta)
values (1, 21, 106, 1, 3, 0, 1, 0);

-- Stock of the current warehouse period, in portions, with the cost of one
-- portion; limits are the article's times its portions.
insert into t_existencias (periodo, anio, id_alm, id_art, existencia, exist_ini,
                           costo_inicial, costo_promedio, costo_actual, ent_periodo,
                           sal_periodo, fecha_ult_ent, fecha_ult_sal, id_prov,
                           minimo, maximo, reorden)
select pa.s_periodo, pa.s_anio, s.alm, a.id_articulo, s.porciones, s.porciones,
       s.costo, s.costo, s.costo, 0, 0, current_date, null, s.prov,
       a.minimo * a.porciones, a.maximo * a.porciones, a.reorden * a.porciones
  from sp_periodo_almacen pa
  cross join (
    select 1 alm, 101 art, 20000e0 porciones, 0.022e0 costo, 1 prov from rdb$database union all
    select 1, 102, 10000, 0.060, 1 from rdb$database union all
    select 1, 103, 8000, 0.320, 1 from rdb$database union all
    select 1, 104, 5000, 0.150, 1 from rdb$database union all
    select 1, 105, 240, 12.0, 2 from rdb$database union all
    select 1, 106, 192, 15.0, 2 from rdb$database union all
    select 1, 108, 5000, 0.025, 1 from rdb$database union all
    select 1, 109, 2000, 0.040, 1 from rdb$database union all
    select 1, 110, 120, 6.0, 2 from rdb$database union all
    select 2, 101, 5000, 0.022, 1 from rdb$database union all
    select 2, 103, 2000, 0.320, 1 from rdb$database union all
    select 3, 105, 48, 12.0, 2 from rdb$database union all
    select 3, 106, 48, 15.0, 2 from rdb$database
  ) s
  join t_articulos a on a.id_articulo = s.art;
commit;
