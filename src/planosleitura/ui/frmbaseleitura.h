#pragma once

#include "base/resultado.h"
#include "kit/abrejanela.h"
#include "kit/frmbasegeral.h"
#include "planosleitura/ui/frminfoleitura.h" // FechaJanelaUnica, InfoLeitura

#include <QString>

class QDate;
class TLeitorPlano;
struct PedidoTelaCheia;

// What both plan windows share: the reader filling the window (title, verse grid, the six
// buttons, "Lido em:"), its buttons and F5 wired to the window's stepping, full screen and
// information, the plan's description as title, and loading a chapter into the reader. A derived
// window adds its choosers (month and day, or book and chapter) and what tells its readings apart.
class TfrmBaseLeitura : public TfrmBaseGeral
{
    Q_OBJECT
public:
    // Loads plan `plano` into the window.
    virtual void CarregaPlano(int plano) = 0;
    int plano() const { return m_plano; }
    TLeitorPlano* leitor() const { return m_leitor; }

public slots:
    virtual void Anterior() = 0;
    virtual void Proximo() = 0;
    void TelaCheia();
    void Informacoes();

protected:
    // nome: the object name; titulo: the caption until a plan is loaded; ajuda: help keyword.
    TfrmBaseLeitura(const QString& nome, const QString& titulo, const QString& ajuda, QWidget* parent);

    // The start of CarregaPlano: keeps the plan's number and kind, and shows its description as
    // the title. False, after the error is shown, when the plan cannot be read.
    bool abrePlano(int plano);
    const QString& tipoPlano() const { return m_tipo; }
    // Shows a chapter under a title in the reader, as the reading of the full screen and the
    // favourites. Without a book name (a book the Bible text here lacks) it shows no verses.
    void mostraLeitura(const QString& sigla, const QString& nomeLivro, int capitulo, const QString& titulo);
    void mostraErro(const QString& erro);

    // "Lido em:" ticked, unticked or given a date: the mark is stored for the current reading.
    virtual void marcaLido(bool lido, const QDate& data) = 0;
    // The current reading's book, chapter, book list and mode for the full screen (the verse and
    // the reference are already filled); false when there is none.
    virtual bool preparaTelaCheia(PedidoTelaCheia& pedido) = 0;
    virtual Resultado<InfoLeitura> informacoesDoPlano() const = 0;

private:
    int m_plano = 0;
    QString m_tipo;
    TLeitorPlano* m_leitor;
};

// Closes any open window of this kind and opens plan `plano` in a new one.
template <class Janela> Janela* AbreJanelaDoPlano(int plano)
{
    FechaJanelaUnica(ReferenciaJanelaUnica<Janela>());
    Janela* janela = AbreJanelaUnica<Janela>();
    janela->CarregaPlano(plano);
    return janela;
}
