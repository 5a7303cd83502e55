// Shared fixture of the security tests: a fresh copy of the demo databases,
// the per-PC settings pointing at it, a connection of the test's own, and
// scripted message boxes and dialogs.
#pragma once

#include "common/Dialogos.h"
#include "security/Preguntas.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <deque>

namespace seguridad {

class PreguntasGuion : public Preguntas {
public:
    std::optional<QString> confirmaContrasena() override
    {
        ++confirmacionesPedidas;
        if (confirmaciones.empty())
            return std::nullopt;
        std::optional<QString> r;
        r.swap(confirmaciones.front());
        confirmaciones.pop_front();
        return r;
    }
    std::optional<Credenciales> pideAcceso() override
    {
        ++accesosPedidos;
        if (accesos.empty())
            return std::nullopt;
        std::optional<Credenciales> r;
        r.swap(accesos.front());
        accesos.pop_front();
        return r;
    }
    std::deque<std::optional<QString>> confirmaciones;
    std::deque<std::optional<Credenciales>> accesos;
    int confirmacionesPedidas = 0;
    int accesosPedidos = 0;
};

class SeguridadBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One value read in a transaction of its own (committed data only).
    QVariant valor(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});
    qint64 cuenta(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});
    void ejecuta(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});
    // One statement on the main database of the same installation.
    void ejecutaVentas(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});

    testdb::Files files;
    fb::Database db;
    comun::AvisosGuion avisos;
    PreguntasGuion preguntas;
};

// Starts a QApplication for the tests that build widgets.
void asegura_aplicacion();

} // namespace seguridad
