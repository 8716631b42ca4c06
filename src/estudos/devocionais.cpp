/*
 * Reads and writes the picture links of a study, turns a bracketed reference typed in a study into
 * its Bible text, and supplies the kind list, the book abbreviations and an RTF file name. Links
 * belong to one study and one user. Saving them deletes the old set and then inserts the new list
 * in order. A bracketed reference is cut at its first line break, stripped of its brackets and
 * read; its verses are then fetched through the connection's Bible text.
 */
#include "estudos/devocionais.h"

#include "base/conversoes.h"
#include "biblia/textobiblia.h"

#include <QSqlQuery>

Resultado<QStringList> TiposDevocionais(const QString& conexao)
{
    auto q = AbreConsulta(QStringLiteral("select distinct tipo from devocionais where tipo is not null "
                                         "and tipo <> '' order by tipo"),
                          {}, conexao);
    if (!q.ok()) return Falha(q.erro());
    QStringList tipos;
    while (q->next())
        tipos << q->value(0).toString();
    return tipos;
}

Resultado<QList<ImagemDevocional>> ImagensDoDevocional(qint64 codigo, int usuario, const QString& conexao)
{
    // The links are ordered by their own row code.
    auto q = AbreConsulta(QStringLiteral("select codigoImagem, titulo, descricao from DevocionaisImagens "
                                         "where codigoDevocional = ? and usuario = ? order by Codigo"),
                          {codigo, usuario}, conexao);
    if (!q.ok()) return Falha(q.erro());
    QList<ImagemDevocional> lista;
    while (q->next())
        lista.append({q->value(0).toLongLong(), q->value(1).toString(), q->value(2).toString()});
    return lista;
}

Resultado<> ApagaImagensDevocional(qint64 codigo, int usuario, const QString& conexao)
{
    auto r = ExecutaSQL(
        QStringLiteral("delete from DevocionaisImagens where codigoDevocional = ? and usuario = ?"),
        {codigo, usuario}, conexao);
    if (!r.ok()) return Falha(r.erro());
    return {};
}

Resultado<> GravaImagensDevocional(qint64 codigo, int usuario, const QList<ImagemDevocional>& imagens,
                                   const QString& conexao)
{
    // Deleting first turns the save into a replacement, so an empty list simply removes every
    // link. Any failing insert returns at once, leaving the rows already written.
    if (auto r = ApagaImagensDevocional(codigo, usuario, conexao); !r.ok()) return r;
    for (const ImagemDevocional& i : imagens) {
        auto r = ExecutaSQL(QStringLiteral("insert into DevocionaisImagens(codigoDevocional, codigoImagem, "
                                           "usuario, titulo, descricao) values (?, ?, ?, ?, ?)"),
                            {codigo, i.codigoImagem, usuario, i.titulo.left(255), i.descricao}, conexao);
        if (!r.ok()) return Falha(r.erro());
    }
    return {};
}

namespace {

QString CortaNaQuebra(const QString& texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // The first CR, LF, or Unicode line or paragraph separator ends the text. For example "[Jo
        // 3:16]\nmais" becomes "[Jo 3:16]".
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator)
            return texto.left(i);
    }
    return texto;
}

} // namespace

std::optional<ReferenciaAbreviada> LeReferenciaDigitada(const QString& trecho)
{
    const QString t = CortaNaQuebra(trecho);
    // Fewer than two characters cannot hold both brackets. mid() drops the first and last
    // characters, so "[Jo 3:16]" is read as "Jo 3:16", and "[]" hands the reader an empty text.
    if (t.size() < 2) return std::nullopt;
    // The reference box's reader: abbreviations or names, any case, accents optional.
    const std::optional<ReferenciaEscrita> e = LeReferenciaEscrita(t.mid(1, t.size() - 2));
    // A missing or zero first verse means no verse was written, so nothing is returned.
    if (!e || e->versiculoInicial <= 0) return std::nullopt;
    ReferenciaAbreviada r;
    r.livro = SiglaLivro(*e->livro); // the key the text is stored under
    r.nroCapitulo = e->capitulo;
    r.nroInicial = e->versiculoInicial;
    r.nroFinal = e->versiculoFinal;
    // The text fields hold the same numbers as the numeric ones, written as decimals.
    r.capitulo = QString::number(r.nroCapitulo);
    r.versiculoInicial = QString::number(r.nroInicial);
    r.versiculoFinal = QString::number(r.nroFinal);
    return r;
}

Resultado<QString> TextoReferenciaColchetes(const ReferenciaAbreviada& referencia, const QString& conexao)
{
    const Resultado<QList<VersiculoBiblia>> lidos = TextoBibliaDaConexao(conexao)->trecho(
        referencia.livro, referencia.nroCapitulo, referencia.nroInicial, referencia.nroFinal);
    // A failed read passes the failure on unchanged.
    if (!lidos) return lidos.falha();
    // Numbers are written only for a range. "3:16-17" gives "16 text 17 text ", while "3:16" gives
    // "text ". Each verse ends with a blank, including the last.
    const bool comNumeros = referencia.nroInicial != referencia.nroFinal;
    QString texto;
    for (const VersiculoBiblia& v : *lidos) {
        if (comNumeros) texto += QString::number(v.versiculo) + QLatin1Char(' ');
        texto += v.texto + QLatin1Char(' ');
    }
    return texto;
}

Resultado<QStringList> SiglasLivros(const QString& conexao)
{
    // Ordering by codigo gives book order.
    auto q = AbreConsulta(QStringLiteral("select livro from livros order by codigo"), {}, conexao);
    if (!q.ok()) return Falha(q.erro());
    QStringList siglas;
    while (q->next())
        siglas << q->value(0).toString();
    return siglas;
}

QString NomeArquivoEstudo(const QString& assunto)
{
    QString nome = assunto.trimmed();
    if (nome.isEmpty()) return QStringLiteral("Estudo.rtf");
    // Slashes, backslashes, colons and control characters become "_". For example "Rom 8:28" gives
    // "Rom 8_28.rtf".
    for (QChar& c : nome)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            c = QLatin1Char('_');
    // A name made only of "." or ".." would point at a directory, so it becomes "Estudo".
    if (nome == QLatin1String(".") || nome == QLatin1String("..")) nome = QStringLiteral("Estudo");
    return nome + QStringLiteral(".rtf");
}
