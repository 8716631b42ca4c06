/*
 * Reads the pictures of the image collection and answers the questions that deleting an entry
 * raises. A picture comes from its blob when the path begins with "_", and from the file the path
 * names otherwise. The result holds either the picture or a label with the reader's reason. The
 * finder reads every row once to build a parent-to-children map, runs the filtered query only to
 * get the codes that start branches, and walks depth-first from those codes. The usage counts and
 * deletes work on DevocionaisImagens, the table that links studies to pictures.
 */
#include "estudos/colecaoimagens.h"

#include "base/imagens.h"
#include "banco/arvore.h"
#include "estudos/dicionario.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <functional>

bool ImagemNoBanco(const QString& path)
{
    return path.startsWith(QLatin1Char('_'));
}

LeituraImagem LeImagem(const QString& path, const QByteArray& blob)
{
    LeituraImagem l;
    // The "_" check comes first, so a picture held in the database never touches the disk, even
    // when its path also looks like a file name.
    if (ImagemNoBanco(path)) {
        auto r = CarregaImagemBytes(blob);
        if (r.ok()) {
            l.imagem = *r;
        } else {
            l.rotulo = TextoImagemIlegivel;
            l.motivo = r.erro();
        }
        return l;
    }
    // An empty path gives "unavailable" without trying to open a file.
    if (path.isEmpty()) {
        l.rotulo = TextoImagemIndisponivel;
        return l;
    }
    auto r = CarregaImagemArquivo(path);
    if (r.ok()) {
        l.imagem = *r;
    } else {
        // The label tells apart a file that exists but cannot be read from one that is missing.
        l.rotulo = QFileInfo::exists(path) ? TextoImagemIlegivel : TextoImagemIndisponivel;
        l.motivo = r.erro();
    }
    return l;
}

Resultado<LeituraImagem> LeImagemDoCodigo(qint64 codigo, const QString& conexao)
{
    auto q =
        AbreConsulta(QStringLiteral("select path, imagem from imagens where codigo = ?"), {codigo}, conexao);
    if (!q.ok()) return Falha(q.erro());
    // A missing row is a failure, so the caller can tell it apart from a picture that was read.
    if (!q->next())
        return Falha(QStringLiteral("A imagem selecionada não foi encontrada no banco de dados. Ela pode "
                                    "ter sido excluída."));
    return LeImagem(q->value(0).toString(), q->value(1).toByteArray());
}

Resultado<QList<EntradaImagem>> ProcuraImagens(const QString& titulo, const QString& descricao,
                                               const QString& conexao)
{
    // Every row once (without the blobs); the filter only chooses which rows start a branch.
    auto q = AbreConsulta(QStringLiteral("select codigo, codigoPai, titulo, descricao, path from imagens "
                                         "order by codigo"),
                          {}, conexao);
    if (!q.ok()) return Falha(q.erro());
    QHash<qint64, EntradaImagem> porCodigo;
    QList<qint64> ordem;
    while (q->next()) {
        EntradaImagem e;
        e.codigo = q->value(0).toLongLong();
        e.codigoPai = q->value(1).toLongLong();
        e.titulo = q->value(2).toString();
        e.descricao = q->value(3).toString();
        e.path = q->value(4).toString();
        // A repeated code keeps the first row read.
        if (porCodigo.contains(e.codigo)) continue;
        ordem << e.codigo;
        porCodigo.insert(e.codigo, e);
    }

    QString filtro;
    QVariantList valores;
    // The two filters are joined by AND. With both texts empty only "where 1 = 1" remains, so
    // every row becomes a root. The escaped text wrapped in "%" means "contains".
    if (!titulo.isEmpty()) {
        filtro += QStringLiteral(" and titulo like ? escape '\\'");
        valores << QStringLiteral("%") + EscapaLike(titulo) + QStringLiteral("%");
    }
    if (!descricao.isEmpty()) {
        filtro += QStringLiteral(" and descricao like ? escape '\\'");
        valores << QStringLiteral("%") + EscapaLike(descricao) + QStringLiteral("%");
    }
    auto achados = AbreConsulta(QStringLiteral("select codigo from imagens where 1 = 1") + filtro +
                                    QStringLiteral(" order by codigo"),
                                valores, conexao);
    if (!achados.ok()) return Falha(achados.erro());
    QList<qint64> raizes;
    while (achados->next())
        raizes << achados->value(0).toLongLong();

    QHash<qint64, QList<qint64>> filhos;
    for (qint64 c : ordem) {
        const qint64 pai = porCodigo.value(c).codigoPai;
        // A parent of 0 marks the top level. A row naming itself as parent is not listed under
        // itself. Because ordem is ascending, each parent's children stay in code order.
        if (pai != 0 && pai != c) filhos[pai] << c;
    }

    // Each found entry starts a branch unless it already showed below an earlier one.
    QList<EntradaImagem> lista;
    QSet<qint64> mostrados;
    // mostrados keeps each entry to a single appearance and ends the walk on cycles. Example:
    // roots 3 and 5, where 5 is a child of 3. Then 3 is at level 0, 5 is at level 1, and the later
    // root 5 is skipped. Recursion goes as deep as the tree.
    std::function<void(qint64, int)> poe = [&](qint64 c, int nivel) {
        if (mostrados.contains(c)) return;
        mostrados.insert(c);
        EntradaImagem e = porCodigo.value(c);
        e.nivel = nivel;
        lista << e;
        for (qint64 f : filhos.value(c))
            poe(f, nivel + 1);
    };
    for (qint64 r : raizes)
        poe(r, 0);
    return lista;
}

Resultado<qint64> UsosDaImagem(qint64 codigo, const QString& conexao)
{
    return PegaInteiroSQL(QStringLiteral("select count(*) from DevocionaisImagens where codigoImagem = ?"),
                          {codigo}, conexao);
}

Resultado<qint64> UsosDosSubitens(qint64 codigo, const QString& conexao)
{
    // Only direct sub-entries are counted, and the entry itself is excluded, matching the
    // self-parent rule of the finder.
    return PegaInteiroSQL(QStringLiteral("select count(*) from DevocionaisImagens where codigoImagem in "
                                         "(select codigo from imagens where codigoPai = ? and codigo <> ?)"),
                          {codigo, codigo}, conexao);
}

Resultado<bool> ImagemPodeSerApagada(qint64 codigo, const QString& conexao)
{
    auto q = AbreConsulta(QStringLiteral("select path, permiteApagar from imagens where codigo = ?"),
                          {codigo}, conexao);
    if (!q.ok()) return Falha(q.erro());
    // An entry that is not there blocks nothing. A picture held in the database is refused
    // whatever permiteApagar says.
    if (!q->next()) return true;
    return !ImagemNoBanco(q->value(0).toString()) && ValorBooleano(q->value(1));
}

Resultado<> ApagaUsosDosSubitens(qint64 codigo, const QString& conexao)
{
    auto r =
        ExecutaSQL(QStringLiteral("delete from DevocionaisImagens where codigoImagem in (select codigo from "
                                  "imagens where codigoPai = ? and codigo <> ?)"),
                   {codigo, codigo}, conexao);
    // Only the failure text is passed on; success carries no value.
    if (!r.ok()) return Falha(r.erro());
    return {};
}

Resultado<> ApagaUsosDaImagem(qint64 codigo, const QString& conexao)
{
    auto r = ExecutaSQL(QStringLiteral("delete from DevocionaisImagens where codigoImagem = ?"), {codigo},
                        conexao);
    if (!r.ok()) return Falha(r.erro());
    return {};
}
