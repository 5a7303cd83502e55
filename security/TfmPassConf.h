// Password confirmation: the new password typed a second time.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace seguridad {

class TfmPassConf : public QDialog {
    Q_OBJECT
public:
    explicit TfmPassConf(QWidget *parent = nullptr);
    QLineEdit *edPassConf() const { return edPassConf_; }
    QPushButton *btAceptar() const { return btAceptar_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *edPassConf_;
    QPushButton *btAceptar_;
};

} // namespace seguridad
