/*
 * Declares the simple catalogue windows. Each one is a TfmCatBase given its logic object, window
 * and heading titles, record rows and list columns, so every constructor body is empty. Most
 * windows pass literal lists of rows and columns. Those whose pick lists, suggestions or text
 * limits depend on data build them in a lambda called on the spot, which reads from dm once, when
 * the window is built. Areas and Unidades share the record rows from filasSimples.
 */
#include "backoffice/catalogs/TfmSimples.h"

#include "backoffice/catalogs/Simples.h"

#include <QHash>

namespace vendaroad {

namespace {

using T = FilaRegistro::Tipo;
using C = ColumnaLista::Tipo;

// The three record rows of a catalogue that holds only an id, a description and notes. The id row
// passes true as its fourth argument, as the id rows of the other windows do, except Impresoras.
std::vector<FilaRegistro> filasSimples()
{
    return {fila("id", "Id", T::Entero, true), fila("descripcion", "Descripción*"),
            fila("observaciones", "Observaciones", T::Memo)};
}

// Turns integer ids into QVariant keys, so an id-and-text list can fill both a record row's
// options and a list column's texts.
std::vector<std::pair<QVariant, QString>> opciones(const std::vector<std::pair<int, QString>> &lista)
{
    std::vector<std::pair<QVariant, QString>> r;
    for (const auto &[id, texto] : lista)
        r.emplace_back(id, texto);
    return r;
}

} // namespace

// Areas and Unidades differ only in logic object and titles; both show id, description and notes
// in the list and in the record.
TfmAreas::TfmAreas(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<Areas>(dm), QStringLiteral("Areas de trabajo"), QStringLiteral("Areas de trabajo"),
                 filasSimples(),
                 {col("id", "Id"), col("descripcion", "Descripción"), col("observaciones", "Observaciones")}, parent)
{
}

TfmUnidades::TfmUnidades(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<Unidades>(dm), QStringLiteral("Unidades"), QStringLiteral("Unidades de medida"),
                 filasSimples(),
                 {col("id", "Id"), col("descripcion", "Descripción"), col("observaciones", "Observaciones")}, parent)
{
}

// num_1 holds the "Es Entrada" flag, shown as a check box in the record and as a check column in
// the list.
TfmMovCaja::TfmMovCaja(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<MovCaja>(dm), QStringLiteral("Movimientos de caja"),
                 QStringLiteral("Movimientos de caja"),
                 {fila("id", "Id", T::Entero, true), fila("descripcion", "Descripción*"),
                  fila("num_1", "Es Entrada", T::Check), fila("observaciones", "Observaciones", T::Memo)},
                 {col("id", "Id"), col("descripcion", "Descripción"), col("num_1", "Entrada", C::Check),
                  col("observaciones", "Observaciones")},
                 parent)
{
}

// The Impresoras id row has no true fourth argument, and its label "Id*" carries the asterisk that
// the required fields' labels use.
TfmLugaresImp::TfmLugaresImp(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<LugaresImp>(dm), QStringLiteral("Impresoras"),
                 QStringLiteral("Lugares de impresión de comandas"),
                 [&dm] {
                     // The check box stores 4 when ticked and 3 when cleared. The list column maps
                     // the same two values back to "Sí" and "No", so the two pairs of numbers must
                     // change together.
                     FilaRegistro terminal = fila("id_catalogo", "Por terminal que envía", T::Check);
                     terminal.marcado = 4;
                     terminal.desmarcado = 3;
                     FilaRegistro almacen = fila("num_2", "Almacen de descarga", T::Lista);
                     // The warehouse names are read from dm once, when the window is built; the
                     // list column reads them again separately.
                     almacen.opciones = opciones(dm.almacenes());
                     return std::vector<FilaRegistro>{
                         fila("id", "Id*", T::Entero), fila("descripcion", "Nombre de impresora *"), terminal,
                         fila("texto_1", "Nombre de la terminal"), fila("num_1", "Consecutivo", T::Entero),
                         fila("texto_2", "Indicaciones opcionales"), almacen,
                         fila("observaciones", "Observaciones", T::Memo)};
                 }(),
                 [&dm] {
                     // As the record page shows them: the check box's catalogue
                     // as "Sí" or "No", the warehouse by its name.
                     ColumnaLista terminal = col("id_catalogo", "Por terminal que envía");
                     terminal.textos = {{4, QStringLiteral("Sí")}, {3, QStringLiteral("No")}};
                     ColumnaLista almacen = col("num_2", "Almacen de descarga");
                     // The list column uses the same id-to-name pairs as the record row, so a
                     // warehouse id shows in the list as its name.
                     almacen.textos = opciones(dm.almacenes());
                     return std::vector<ColumnaLista>{
                         col("id", "Id"), col("descripcion", "Nombre de impresora"), terminal,
                         col("texto_1", "Nombre de la terminal"), col("num_1", "Consecutivo"),
                         col("texto_2", "Indicaciónes opcionales"), almacen, col("observaciones", "Observaciones")};
                 }(),
                 parent)
{
}

// The hidden list column sistema has no record row, so it is carried with each listed record but
// cannot be edited here. tipo_cambio comes before requiere_referencia in the record but after it
// in the list.
TfmFormasPago::TfmFormasPago(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<FormasPago>(dm), QStringLiteral("Formas de pago"), QStringLiteral("Formas de pago"),
                 {fila("id_fp", "Id", T::Entero, true), fila("descripcion", "Descripción*"),
                  fila("permite_dar_cambio", "Permite dar cambio", T::Check),
                  fila("requiere_autorizacion", "Requiere autorización", T::Check),
                  fila("es_informativo", "Es sólo informativo", T::Check), fila("es_efectivo", "Es efectivo", T::Check),
                  fila("moneda_extranjera", "Moneda extranjera", T::Check),
                  fila("tipo_cambio", "Tipo de cambio", T::Moneda),
                  fila("requiere_referencia", "Requiere referencia", T::Check)},
                 {col("id_fp", "Id"), col("descripcion", "Descripción"),
                  col("permite_dar_cambio", "Permite dar cambio", C::Check),
                  col("requiere_autorizacion", "Requiere autorización", C::Check),
                  col("es_informativo", "Es sólo informativo", C::Check), col("es_efectivo", "Es efectivo", C::Check),
                  col("moneda_extranjera", "Moneda extranjera", C::Check),
                  col("requiere_referencia", "Requiere referencia", C::Check),
                  col("tipo_cambio", "Tipo de cambio", C::Moneda),
                  col("sistema", "sistema", C::Oculta)},
                 parent)
{
}

// The list shows only the identity and address columns; phones, notes, folios and logo appear only
// in the record.
TfmDatosGen::TfmDatosGen(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<DatosGen>(dm), QStringLiteral("Datos Generales"),
                 QStringLiteral("Datos Generales de la sucursal"),
                 [&dm] {
                     // Each folio range shows as its id, " - " and its approval text, so id 3 with
                     // approval text A shows as "3 - A", while the stored value is the id alone.
                     FilaRegistro folios = fila("id_folios", "Id folios para facturas CBB", T::Lista);
                     for (const auto &[id, aprobacion] : dm.rangosFolios())
                         folios.opciones.emplace_back(id, QString::number(id) + QStringLiteral(" - ") + aprobacion);
                     return std::vector<FilaRegistro>{
                         fila("id", "Id", T::Entero, true), fila("nombre", "Nombre o razón social *"),
                         fila("calle_num", "Dirección *"), fila("colonia", "Colonia *"), fila("ciudad", "Ciudad *"),
                         fila("estado", "Estado *"), fila("cp", "Código Postal *"), fila("tel_1", "Teléfono 1 *"),
                         fila("tel_2", "Teléfono 2"), fila("fax", "Fax"), fila("rfc", "RFC *"),
                         fila("adicional_1", "Adicional 1"), fila("adicional_2", "Adicional 2"),
                         fila("adicional_3", "Adicional 3"), fila("nota_1", "Nota 1", T::Memo),
                         fila("nota_2", "Nota 2", T::Memo), fila("nota_3", "Nota 3", T::Memo), folios,
                         fila("logo", "Logo", T::Imagen)};
                 }(),
                 {col("id", "Id"), col("nombre", "Nombre o razón social"), col("calle_num", "Dirección"),
                  col("colonia", "Colonia"), col("ciudad", "Ciudad"), col("estado", "Estado")},
                 parent)
{
}

// folio_act, folios_vigentes and fecha_fin appear only as list columns with no record row, so they
// are shown but never entered here.
TfmFactFolios::TfmFactFolios(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<FactFolios>(dm), QStringLiteral("Facturación CBB"),
                 QStringLiteral("Datos de aprobación"),
                 {fila("id_folios", "Identidicador", T::Entero, true), fila("num_aprobacion", "Número de aprobación *"),
                  fila("fecha_aprobacion", "Fecha de aprobación *", T::FechaHora),
                  fila("folio_ini", "Folio inicial *", T::Entero), fila("folio_fin", "Folio final *", T::Entero),
                  fila("cbb", "Código de barras bidireccional (bmp) *", T::Imagen),
                  fila("logo_fact", "Logotipo para la factura (bpm)", T::Imagen)},
                 {col("id_folios", "Id"), col("folio_ini", "Folio inicial"), col("folio_fin", "Folio final"),
                  col("folio_act", "Folio actual"), col("num_aprobacion", "Número de aprobación"),
                  col("fecha_aprobacion", "Fecha de aprobación"), col("folios_vigentes", "Vigente", C::Check),
                  col("fecha_fin", "Fecha final")},
                 parent)
{
}

// The list shows nombre_completo and credito_disponible, which have no record row;
// credito_utilizado passes true as its fourth argument, as the id row does.
TfmClientes::TfmClientes(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<Clientes>(dm), QStringLiteral("Clientes"), QStringLiteral("Clientes"),
                 [&dm] {
                     FilaRegistro sexo = fila("sexo", "Sexo", T::Lista);
                     // Sexo stores the letter itself, "M" or "F", using it as both the value and
                     // the shown text.
                     sexo.opciones = {{QStringLiteral("M"), QStringLiteral("M")}, {QStringLiteral("F"), QStringLiteral("F")}};
                     // Ciudad and Estado are ListaLibre rows, given suggestion lists read from dm
                     // once, when the window is built.
                     FilaRegistro ciudad = fila("ciudad", "Ciudad", T::ListaLibre);
                     ciudad.sugerencias = dm.ciudades();
                     FilaRegistro estado = fila("estado", "Estado", T::ListaLibre);
                     estado.sugerencias = dm.estados();
                     std::vector<FilaRegistro> filas{
                         fila("id_cliente", "Código", T::Entero, true), fila("nombre", "Nombre(s)*"),
                         fila("a_paterno", "Apellido paterno"), fila("a_materno", "Apellido materno"), sexo,
                         fila("nacionalidad", "Nacionalidad"), fila("fecha_nacimiento", "Fecha de nacimiento", T::Fecha),
                         fila("rfc", "rfc"), fila("curp", "curp"), fila("correo_e", "Correo-E"),
                         fila("id_tarjeta_descto", "Tarjeta de descuento", T::Entero),
                         fila("calle_num", "Calle y número"), fila("entre_calles", "Entre calles..."),
                         fila("colonia", "Colonia"), ciudad, estado, fila("cp", "Código postal"),
                         fila("telefono", "Teléfono"), fila("fax", "Fax"),
                         fila("observaciones", "Observaciones", T::Memo),
                         fila("credito_asignado", "Crédito asignado", T::Moneda),
                         fila("credito_utilizado", "Crédito utilizado", T::Moneda, true),
                         fila("credito_activo", "Crédito activo", T::Check), fila("codigo_tarjeta", "Código de tarjeta")};
                     // Each text box holds what its column of t_clientes does.
                     const QHash<QString, int> largos{
                         {QStringLiteral("nombre"), 40},       {QStringLiteral("a_paterno"), 40},
                         {QStringLiteral("a_materno"), 40},    {QStringLiteral("nacionalidad"), 40},
                         {QStringLiteral("rfc"), 15},          {QStringLiteral("curp"), 18},
                         {QStringLiteral("correo_e"), 100},    {QStringLiteral("calle_num"), 100},
                         {QStringLiteral("entre_calles"), 100}, {QStringLiteral("colonia"), 50},
                         {QStringLiteral("ciudad"), 50},       {QStringLiteral("estado"), 50},
                         {QStringLiteral("cp"), 5},            {QStringLiteral("telefono"), 20},
                         {QStringLiteral("fax"), 20},          {QStringLiteral("codigo_tarjeta"), 40}};
                     // Rows missing from largos get QHash::value's default of 0, e.g. sexo,
                     // fecha_nacimiento and observaciones; only the listed text columns get a
                     // length.
                     for (FilaRegistro &f : filas)
                         f.largo = largos.value(f.columna);
                     return filas;
                 }(),
                 {col("id_cliente", "ID"), col("nombre_completo", "Nombre completo"), col("rfc", "rfc"),
                  col("telefono", "Teléfono"), col("correo_e", "Correo-E"), col("credito_asignado", "Crédito", C::Moneda),
                  col("credito_disponible", "Disponible", C::Moneda), col("credito_activo", "Activo", C::Check)},
                 parent)
{
}

} // namespace vendaroad
