#pragma once

#include "planosleitura/ui/frmbaseleitura.h"

#include <QStringList>

class QComboBox;

// "Leitura Por Capítulo": a chapter plan, where any chapter of the Bible is ticked as read in
// any order.
class TfrmLeituraCapitulo : public TfrmBaseLeitura
{
    Q_OBJECT
public:
    explicit TfrmLeituraCapitulo(QWidget* parent = nullptr);

    void CarregaPlano(int plano) override;

public slots:
    void Anterior() override;
    void Proximo() override;

protected:
    void marcaLido(bool lido, const QDate& data) override;
    bool preparaTelaCheia(PedidoTelaCheia& pedido) override;
    Resultado<InfoLeitura> informacoesDoPlano() const override;

private:
    void mudouLivro();
    void mudouCapitulo();
    void atualizaBotoes();
    QString sigla() const;

    QStringList m_siglas;
    QComboBox* m_cbLivro;
    QComboBox* m_cbCapitulo;
};

// Closes any open chapter-plan window and opens plan `plano` in a new one.
TfrmLeituraCapitulo* AbreLeituraCapitulo(int plano);
