/*
 * Defines the completeness checks and one delete guard for the simple catalogs declared beside it.
 * Each constructor passes its process code and data sets to Catalogo. Each completo returns true
 * when the required fields are filled, or shows a message and returns false. The message differs
 * by catalog: a warning, an error, or, for folio ranges, the application's plain message box.
 */
#include "backoffice/catalogs/Simples.h"

#include "common/Dialogos.h"
#include "platform/Moneda.h"

#include <QCoreApplication>

namespace vendaroad {

namespace {

const char *const kSistemaNoBorrable = "La forma de pago seleccionada es del sistema y no puede ser eliminada!";
const char *const kRequeridosFolios = "Los campos señalados con (*) son requeridos!";
const char *const kRequeridosClientes = "Los campos marcados con (*) son requeridos!";

// Returns false after the warning, so tiene(...) || advierteRequeridos() gives true, or false with
// the message.
bool advierteRequeridos()
{
    comun::muestraAdvertencia(QString::fromUtf8(kRequeridos), QStringLiteral("Advertencia"));
    return false;
}

// True only for a value that is non-null, not blank and non-zero as a number. "0" and "  " fail
// while "12" passes; text that does not convert gives 0 from toLongLong and fails.
bool distintoDeCero(const QVariant &v)
{
    return !v.isNull() && !v.toString().trimmed().isEmpty() && v.toLongLong() != 0;
}

} // namespace

Areas::Areas(TdmCat &dm) : Catalogo(dm, proceso::kAreas, Datos::Areas, Datos::Areas) {}
bool Areas::completo()
{
    return tiene(QStringLiteral("descripcion")) || advierteRequeridos();
}

Unidades::Unidades(TdmCat &dm) : Catalogo(dm, proceso::kUnidades, Datos::Unidades, Datos::Unidades) {}
bool Unidades::completo()
{
    return tiene(QStringLiteral("descripcion")) || advierteRequeridos();
}

MovCaja::MovCaja(TdmCat &dm) : Catalogo(dm, proceso::kMovCaja, Datos::MovCaja, Datos::MovCaja) {}
bool MovCaja::completo()
{
    return tiene(QStringLiteral("descripcion")) || advierteRequeridos();
}

LugaresImp::LugaresImp(TdmCat &dm) : Catalogo(dm, proceso::kLugaresImp, Datos::LugaresImp, Datos::LugaresImp) {}
bool LugaresImp::completo()
{
    // The id is typed by the user in this catalog, so besides the description it must be non-zero.
    return (tiene(QStringLiteral("descripcion")) && distintoDeCero(valor(QStringLiteral("id"))))
           || advierteRequeridos();
}

FormasPago::FormasPago(TdmCat &dm) : Catalogo(dm, proceso::kFormasPago, Datos::FormasPago, Datos::FormasPago) {}
bool FormasPago::completo()
{
    const QVariant tc = valor(QStringLiteral("tipo_cambio"));
    // A missing description, or a null or zero exchange rate, fails. Unlike most catalogs here,
    // this one reports an error rather than a warning.
    if (tiene(QStringLiteral("descripcion")) && !tc.isNull() && !plat::Moneda::desdeVariant(tc).esCero())
        return true;
    comun::muestraError(QString::fromUtf8(kRequeridos), QStringLiteral("Error"));
    return false;
}
bool FormasPago::guardiaPrevia(const QVariantMap &fila)
{
    // Only rows with sistema equal to 1 are blocked; any other value lets the delete go on.
    if (fila.value(QStringLiteral("sistema")).toInt() != 1)
        return true;
    comun::muestraError(QString::fromUtf8(kSistemaNoBorrable), QStringLiteral("Error"));
    return false;
}

DatosGen::DatosGen(TdmCat &dm) : Catalogo(dm, proceso::kDatosGenerales, Datos::DatosGen, Datos::DatosGen) {}
bool DatosGen::completo()
{
    for (const char *c : {"nombre", "calle_num", "colonia", "ciudad", "estado", "cp", "rfc"})
        if (!tiene(QString::fromLatin1(c)))
            return advierteRequeridos();
    return true;
}

FactFolios::FactFolios(TdmCat &dm) : Catalogo(dm, proceso::kFactFolios, Datos::FactFolios, Datos::FactFolios) {}
bool FactFolios::completo()
{
    const QVariant cbb = valor(QStringLiteral("cbb"));
    // All four must hold: an approval number, non-zero first and last folios, and non-empty cbb
    // bytes.
    if (tiene(QStringLiteral("num_aprobacion")) && distintoDeCero(valor(QStringLiteral("folio_ini")))
        && distintoDeCero(valor(QStringLiteral("folio_fin"))) && !cbb.toByteArray().isEmpty())
        return true;
    // The plain message box of the application, not one of the routines.
    comun::Aviso aviso;
    aviso.icono = comun::IconoAviso::Informacion;
    aviso.titulo = QCoreApplication::applicationName();
    aviso.texto = QString::fromUtf8(kRequeridosFolios);
    aviso.botones = {comun::kAceptar};
    comun::avisos().muestra(aviso);
    return false;
}

// The list reads VClientes and the record reads Clientes; every other catalog in this file uses
// one data set for both.
Clientes::Clientes(TdmCat &dm) : Catalogo(dm, proceso::kClientes, Datos::VClientes, Datos::Clientes) {}
bool Clientes::completo()
{
    if (tiene(QStringLiteral("nombre")))
        return true;
    comun::muestraError(QString::fromUtf8(kRequeridosClientes), QStringLiteral("Error"));
    return false;
}

} // namespace vendaroad
