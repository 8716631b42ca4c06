/*
 * Fills combo boxes and string lists from SQL query results and from chapter and verse counts.
 * Each public function reads through LeColunasTexto, CapitulosDoLivro or VersiculosDoCapitulo and
 * returns their failure as is, leaving the target untouched. On success SubstituiItens swaps the
 * combo's rows with signals blocked and no current item, so callers must choose the selection
 * themselves.
 */
#include "biblia/ui/preenchimento.h"

#include "biblia/referencias.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace {

void SubstituiItens(QComboBox* combo, const QStringList& textos, const QStringList* dados)
{
    // Blocking keeps clear() and setCurrentIndex(-1) from emitting change signals.
    const QSignalBlocker bloqueio(combo);
    const bool atualizava = combo->updatesEnabled();
    combo->setUpdatesEnabled(false);
    combo->clear();
    auto* modelo = qobject_cast<QStandardItemModel*>(combo->model());
    // dados must hold at least as many entries as textos, since at(i) is read for each row.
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
        // Used when there are no values, or when the model is not a QStandardItemModel, which
        // costs one setItemData per row.
        combo->addItems(textos);
        if (dados)
            for (qsizetype i = 0; i < textos.size(); ++i)
                combo->setItemData(int(i), dados->at(i), Qt::UserRole);
    }
    combo->setCurrentIndex(-1);
    combo->setUpdatesEnabled(atualizava);
}

// Numeros(3) gives "1", "2", "3"; zero or a negative n gives an empty list.
QStringList Numeros(int n)
{
    QStringList r;
    r.reserve(qMax(n, 0));
    for (int i = 1; i <= n; ++i)
        r << QString::number(i);
    return r;
}

} // namespace

Resultado<> PreencheCombo(QComboBox* combo, const QString& sql, const QString& campoTexto,
                          const QString& campoValor, const QVariantList& valores, const QString& conexao)
{
    const Resultado<ColunasTexto> c = LeColunasTexto(sql, campoTexto, campoValor, valores, conexao);
    if (!c) return c;
    // An empty campoValor stores no user data on the rows.
    SubstituiItens(combo, c->textos, campoValor.isEmpty() ? nullptr : &c->valores);
    return {};
}

Resultado<> PreencheCombo(QComboBox* combo, QStringList& listaValores, const QString& sql,
                          const QString& campoTexto, const QString& campoValor, const QVariantList& valores,
                          const QString& conexao)
{
    const Resultado<ColunasTexto> c = LeColunasTexto(sql, campoTexto, campoValor, valores, conexao);
    if (!c) return c;
    // Values go to listaValores instead of item data, so combo row i matches listaValores[i].
    SubstituiItens(combo, c->textos, nullptr);
    listaValores = c->valores;
    return {};
}

Resultado<> PreencheCombo(QStringList& lista, const QString& sql, const QString& campoTexto,
                          const QString& campoValor, const QVariantList& valores, const QString& conexao)
{
    Q_UNUSED(campoTexto);
    // campoTexto is ignored; only the value column is read.
    const Resultado<ColunasTexto> c = LeColunasTexto(sql, QString(), campoValor, valores, conexao);
    if (c) lista = c->valores;
    return c;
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
    // An empty chapter succeeds and leaves the verse combo as it was.
    if (capitulo.isEmpty()) return {};
    int n = 0;
    // If NumeroPositivo yields nothing, n stays 0 and the combo is emptied.
    if (const std::optional<int> c = NumeroPositivo(capitulo)) {
        const Resultado<int> versiculos = VersiculosDoCapitulo(sigla, *c, conexao);
        if (!versiculos) return versiculos;
        n = *versiculos;
    }
    SubstituiItens(combo, Numeros(n), nullptr);
    return {};
}
