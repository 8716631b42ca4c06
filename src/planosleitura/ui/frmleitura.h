#pragma once

#include "planosleitura/acompanhamento.h"
#include "planosleitura/ui/frmbaseleitura.h"

#include <QHash>
#include <QList>

class QComboBox;
class QTreeWidget;

// Columns of gridLeitura.
enum ColunaLeitura
{
    clLeitura = 0, // book name + " " + chapter
    clLivro,       // cxLivro (hidden)
    clCapitulo,    // cxCapitulo (hidden)
};

// "Leitura Bíblica": a plan with dates by month and day, the chapters due that day, their
// verses, and the day's "Lido em:" mark.
class TfrmLeitura : public TfrmBaseLeitura
{
    Q_OBJECT
public:
    explicit TfrmLeitura(QWidget* parent = nullptr);
    ~TfrmLeitura() override;

    void CarregaPlano(int plano) override;

public slots:
    void Anterior() override;
    void Proximo() override;

protected:
    void marcaLido(bool lido, const QDate& data) override;
    bool preparaTelaCheia(PedidoTelaCheia& pedido) override;
    Resultado<InfoLeitura> informacoesDoPlano() const override;

private:
    void mudouMes(int indice);
    void mudouDia(int indice);
    void mudouLeitura();
    void atualizaBotoes();
    void focaLeitura(int linha);
    QDate diaAtual() const;

    QList<MesPlano> m_meses;
    QList<QDate> m_dias;
    QHash<QString, QString> m_nomes;
    QComboBox* m_cbMes;
    QComboBox* m_cbDia;
    QTreeWidget* m_gridLeitura;
};

// Closes any open reading window and opens plan `plano` in a new one.
TfrmLeitura* AbreLeitura(int plano);
