/*
 * Fills combo boxes and string lists from SQL results and from chapter and verse counts. Every
 * query path goes through LeColunas, which reads the requested text and value columns into
 * parallel lists. Every combo is rebuilt through SubstituiItens, which swaps the items with
 * signals blocked and ends with no item selected. Chapter and verse combos get the numbers 1 to n
 * instead of query rows. On a query or column failure the combo or list is left as it was and the
 * failure is returned.
 */
#include "bible/ui/preenchimento.h"

#include "bible/referencias.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>

namespace {

// Parallel lists from one query: when both columns are read, index i of textos and index i of
// valores come from the same row.
struct Colunas
{
    QStringList textos;
    QStringList valores;
};

// Reads the two columns (either may be empty: not read) of every row.
Resultado<> LeColunas(const QString& sql, const QString& campoTexto, const QString& campoValor,
                       const QVariantList& valores, const QString& conexao, Colunas& saida)
{
    QSqlQuery q = CriaQuery(sql, valores, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    const QSqlRecord registro = q.record();
    const int iTexto = campoTexto.isEmpty() ? -1 : registro.indexOf(campoTexto);
    const int iValor = campoValor.isEmpty() ? -1 : registro.indexOf(campoValor);
    // A named column that is absent from the result fails before any row is read, so the output
    // lists stay empty.
    if (!campoTexto.isEmpty() && iTexto < 0) return Falha(QStringLiteral("Campo não encontrado: ") + campoTexto);
    if (!campoValor.isEmpty() && iValor < 0) return Falha(QStringLiteral("Campo não encontrado: ") + campoValor);
    while (q.next()) {
        if (iTexto >= 0) saida.textos << q.value(iTexto).toString();
        if (iValor >= 0) saida.valores << q.value(iValor).toString();
    }
    return {};
}

void SubstituiItens(QComboBox* combo, const QStringList& textos, const QStringList* dados)
{
    // Blocking signals keeps currentIndexChanged and similar handlers from firing for each cleared
    // or added row. Updates are restored to the state they had before, not forced on.
    const QSignalBlocker bloqueio(combo);
    const bool atualizava = combo->updatesEnabled();
    combo->setUpdatesEnabled(false);
    combo->clear();
    // The fast path needs the combo's model to be a QStandardItemModel; any other model falls back
    // to addItems plus one setItemData per row. When dados is given it must hold at least as many
    // entries as textos.
    auto* modelo = qobject_cast<QStandardItemModel*>(combo->model());
    if (dados && modelo) {
        // One insertion for the whole list instead of one setItemData signal per row.
        QList<QStandardItem*> itens;
        itens.reserve(textos.size());
        for (qsizetype i = 0; i < textos.size(); ++i) {
            auto* item = new QStandardItem(textos.at(i));
            item->setData(dados->at(i), Qt::UserRole);
            itens << item;
        }
        modelo->invisibleRootItem()->appendRows(itens);
    } else {
        combo->addItems(textos);
        if (dados)
            for (qsizetype i = 0; i < textos.size(); ++i) combo->setItemData(int(i), dados->at(i), Qt::UserRole);
    }
    // Leaves the combo with no current item after every refill, so the user has to pick one.
    combo->setCurrentIndex(-1);
    combo->setUpdatesEnabled(atualizava);
}

// Returns the strings "1" to "n". An n of 0 or below gives an empty list, and qMax keeps reserve
// from getting a negative size.
QStringList Numeros(int n)
{
    QStringList r;
    r.reserve(qMax(n, 0));
    for (int i = 1; i <= n; ++i) r << QString::number(i);
    return r;
}

} // namespace

Resultado<> PreencheCombo(QComboBox* combo, const QString& sql, const QString& campoTexto, const QString& campoValor,
                           const QVariantList& valores, const QString& conexao)
{
    Colunas c;
    const Resultado<> r = LeColunas(sql, campoTexto, campoValor, valores, conexao, c);
    if (!r) return r;
    // Each item's UserRole data is the value column of its row; with no value column the items
    // carry no data.
    SubstituiItens(combo, c.textos, campoValor.isEmpty() ? nullptr : &c.valores);
    return r;
}

Resultado<> PreencheCombo(QComboBox* combo, QStringList& listaValores, const QString& sql, const QString& campoTexto,
                           const QString& campoValor, const QVariantList& valores, const QString& conexao)
{
    Colunas c;
    const Resultado<> r = LeColunas(sql, campoTexto, campoValor, valores, conexao, c);
    if (!r) return r;
    // The texts go into the combo and the value column goes into the caller's list, index for
    // index with the items.
    SubstituiItens(combo, c.textos, nullptr);
    listaValores = c.valores;
    return r;
}

Resultado<> PreencheCombo(QStringList& lista, const QString& sql, const QString& campoTexto,
                           const QString& campoValor, const QVariantList& valores, const QString& conexao)
{
    // The text column is never read here: only the value column fills the list, and the list is
    // left untouched on failure.
    Q_UNUSED(campoTexto);
    Colunas c;
    const Resultado<> r = LeColunas(sql, QString(), campoValor, valores, conexao, c);
    if (r) lista = c.valores;
    return r;
}

Resultado<> PreencheCapitulos(QComboBox* combo, const QString& sigla, const QString& conexao)
{
    const Resultado<int> n = CapitulosDoLivro(sigla, conexao);
    if (!n) return n;
    SubstituiItens(combo, Numeros(*n), nullptr);
    return {};
}

Resultado<> PreencheVersiculos(QComboBox* combo, const QString& sigla, const QString& capitulo,
                                const QString& conexao)
{
    // No chapter has been chosen yet, so this returns success and the verse combo keeps its items.
    if (capitulo.isEmpty()) return {};
    int n = 0;
    // A chapter that is not a positive number leaves n at 0, which empties the combo. Chapter "3"
    // with 20 verses gives the items "1" to "20".
    if (const std::optional<int> c = NumeroPositivo(capitulo)) {
        const Resultado<int> versiculos = VersiculosDoCapitulo(sigla, *c, conexao);
        if (!versiculos) return versiculos;
        n = *versiculos;
    }
    SubstituiItens(combo, Numeros(n), nullptr);
    return {};
}
