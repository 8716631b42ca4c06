#pragma once

#include "kit/frmbasegeral.h"

#include <QStringList>

class QComboBox;
class TLeitorPlano;

// "Leitura Por Capítulo": a chapter plan, where any chapter of the Bible is ticked as read in
// any order.
class TfrmLeituraCapitulo : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmLeituraCapitulo(QWidget* parent = nullptr);

    void CarregaPlano(int plano);
    int plano() const { return m_plano; }
    TLeitorPlano* leitor() const { return m_leitor; }

public slots:
    void Anterior();
    void Proximo();
    void TelaCheia();
    void Informacoes();

private:
    void mudouLivro();
    void mudouCapitulo();
    void atualizaBotoes();
    void marcaCapitulo(bool lido, const QDate& data);
    QString sigla() const;
    void mostraErro(const QString& erro);

    int m_plano = 0;
    QStringList m_siglas;
    QComboBox* m_cbLivro;
    QComboBox* m_cbCapitulo;
    TLeitorPlano* m_leitor;
};

// Closes any open chapter-plan window and opens plan `plano` in a new one.
TfrmLeituraCapitulo* AbreLeituraCapitulo(int plano);
