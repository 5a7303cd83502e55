#include "pos/cashier/exchange/Intercambio.h"

#include "pos/shell/data/Tdm.h"

namespace vendaro {

// Placeholder until the exchange lands: no transfer, never busy.
Intercambio::Intercambio(Tdm &dm, QObject *parent) : QObject(parent), dm_(dm) {}
Intercambio::~Intercambio() = default;
void Intercambio::configura(const AjustesPdv &ajustes) { ajustes_ = ajustes; }
bool Intercambio::ocupado() const { return false; }
bool Intercambio::actualizaProductos() { return false; }
void Intercambio::enviaMovimientos() {}
void Intercambio::detiene() {}

} // namespace vendaro
