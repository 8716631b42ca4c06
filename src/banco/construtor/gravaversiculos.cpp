/*
 * Inserts every verse of a module into the table the caller names, rebinding one prepared
 * statement and numbering codigo from 1 in the order of b.versiculos. It returns true when all
 * verses were written and false when the callback stopped the run; a failing insert returns the
 * provider's text.
 */
#include "banco/construtor/gravaversiculos.h"

#include "banco/sql.h"

#include <QSqlQuery>

Resultado<bool> GravaVersiculos(const BibliaModulo& b, const QString& tabela, const QString& conexao,
                                const ContinuaGravacao& continua)
{
    const int total = int(b.versiculos.size());
    QSqlQuery q = CriaQuery(QStringLiteral("insert into ") + tabela +
                                QStringLiteral(" (codigo, livro, capitulo, versiculo, texto, maxVersiculo) "
                                               "values (?, ?, ?, ?, ?, ?)"),
                            {}, conexao);
    QString siglas[NumeroLivros];
    for (int i = 0; i < NumeroLivros; ++i)
        siglas[i] = SiglaLivro(TabelaLivros[i]);
    int codigo = 0;
    for (const VersiculoModulo& v : b.versiculos) {
        q.bindValue(0, ++codigo);
        q.bindValue(1, siglas[v.livro]);
        q.bindValue(2, v.capitulo);
        q.bindValue(3, v.versiculo);
        q.bindValue(4, TextoVersiculoBanco(v.texto));
        q.bindValue(5, v.maxVersiculo);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        // Asked only at every 2,000th verse: with 5,000 verses the callback runs at 2,000 and
        // 4,000 and never for the last 1,000.
        if (continua && codigo % 2000 == 0 && !continua(codigo, total)) return false;
    }
    return true;
}
