#pragma once

#include "kit/frmbasecadastro.h"
#include "apresentacao/datashow.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

// "Listas de Textos para Data Show": the user's lists as records, the lines of the current
// one in gridLista. The grid is the working copy: it is written with the record.
class TfrmDataShow : public TfrmBaseCadastro
{
    Q_OBJECT
public:
    explicit TfrmDataShow(QWidget* parent = nullptr);

    const QList<LinhaDataShow>& linhas() const { return m_linhas; }
    int linhaFocada() const; // -1 when none
    void focaLinha(int linha);
    // The colour column's custom colours: every colour stored in a line, plus those chosen since.
    const QList<int>& coresUsadas() const { return m_coresUsadas; }

public slots:
    void Novo();
    void Alterar();
    void Remover();
    void Acima();
    void Abaixo();
    void TelaCheia();

protected:
    void depoisInserir() override;
    void depoisCancelar() override;
    void depoisRolar() override;
    Resultado<> salvaNaTransacao(qint64 codigo) override;
    Resultado<> excluiNaTransacao(qint64 codigo) override;

private:
    void carregaLinhas();
    void preencheGrade(int foco);
    bool exigeLinha(const QString& acao);
    void move(int passo);
    void juntaCor(int cor);

    QTableWidget* m_gridLista;
    QLineEdit* m_edtCodigo;
    QLineEdit* m_edtDescricao;
    QList<LinhaDataShow> m_linhas;
    QList<int> m_coresUsadas;
};
