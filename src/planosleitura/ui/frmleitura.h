#pragma once

#include "kit/frmbasegeral.h"
#include "planosleitura/acompanhamento.h"

#include <QHash>
#include <QList>

class QComboBox;
class QTreeWidget;
class TLeitorPlano;

// Columns of gridLeitura.
enum ColunaLeitura
{
    clLeitura = 0, // book name + " " + chapter
    clLivro,       // cxLivro (hidden)
    clCapitulo,    // cxCapitulo (hidden)
};

// "Leitura Bíblica": a plan with dates by month and day, the chapters due that day, their
// verses, and the day's "Lido em:" mark.
class TfrmLeitura : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmLeitura(QWidget* parent = nullptr);
    ~TfrmLeitura() override;

    void CarregaPlano(int plano);
    int plano() const { return m_plano; }
    TLeitorPlano* leitor() const { return m_leitor; }

public slots:
    void Anterior();
    void Proximo();
    void TelaCheia();
    void Informacoes();

private:
    void mudouMes(int indice);
    void mudouDia(int indice);
    void mudouLeitura();
    void marcaDia(bool lido, const QDate& data);
    void atualizaBotoes();
    void focaLeitura(int linha);
    QDate diaAtual() const;
    void mostraErro(const QString& erro);

    int m_plano = 0;
    QString m_tipo;
    QList<MesPlano> m_meses;
    QList<QDate> m_dias;
    QHash<QString, QString> m_nomes;
    QComboBox* m_cbMes;
    QComboBox* m_cbDia;
    QTreeWidget* m_gridLeitura;
    TLeitorPlano* m_leitor;
};

// Closes any open reading window and opens plan `plano` in a new one.
TfrmLeitura* AbreLeitura(int plano);
