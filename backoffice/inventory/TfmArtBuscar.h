// The article search dialog "Buscar artículo": "Referencia" with "&Buscar"
// and "&Regresar" over a header-less list of number and name. Made once and
// reused by every window that searches (articles, movements). Widgets only:
// the rules are in ArtBuscar.
#pragma once

#include "backoffice/inventory/ArtBuscar.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vendaroad {

class TfmArtBuscar : public QDialog, public BuscaArticulo {
    Q_OBJECT
public:
    explicit TfmArtBuscar(ServicioInventario &svc, QWidget *parent = nullptr);

    // The program's one search window (made on first use).
    static TfmArtBuscar &instancia(TdmCat &cat);

    // BuscaArticulo: shows the dialog modally.
    std::optional<ArticuloEncontrado> busca(const QString &texto, bool buscarAlMostrar) override;

    ArtBuscar &logica() { return logica_; }
    QLineEdit *edReferencia() const { return edReferencia_; }
    QTableWidget *grResultado() const { return grResultado_; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private slots:
    void btBuscarClick();
    void btRegresarClick();

private:
    void aplica(ArtBuscar::Resultado r);
    void muestraResultado();

    ArtBuscar logica_;
    QLineEdit *edReferencia_;
    QPushButton *btBuscar_, *btRegresar_;
    QTableWidget *grResultado_;
};

} // namespace vendaroad
