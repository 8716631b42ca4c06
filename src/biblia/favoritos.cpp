#include "biblia/favoritos.h"

#include <QSqlQuery>

Resultado<qint64> CodigoFavorito(const QString& sigla, int capitulo, int versiculo, int usuario,
                                 const QString& conexao)
{
    return PegaInteiroSQL(QStringLiteral("select codigo from favoritos where livro = ? and capitulo = ? and "
                                         "versiculo = ? and usuario = ?"),
                          {sigla, capitulo, versiculo, usuario}, conexao);
}

Resultado<qint64> AdicionaFavorito(const QString& sigla, int capitulo, int versiculo, int usuario,
                                   const QString& descricao, const QString& anotacao, const QString& conexao)
{
    static const QString tabela = QStringLiteral("favoritos");
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());

    const Resultado<qint64> contadores =
        PegaInteiroSQL(QStringLiteral("select count(tabela) from codigos where tabela = ? and usuario = ?"),
                       {tabela, usuario}, conexao);
    if (!contadores) return contadores.falha();
    if (*contadores == 0) {
        const Resultado<> r =
            ExecutaSQL(QStringLiteral("insert into codigos (tabela, usuario, codigo) values (?, ?, 0)"),
                       {tabela, usuario}, conexao);
        if (!r) return r.falha();
    }
    const Resultado<qint64> ultimo =
        PegaInteiroSQL(QStringLiteral("select codigo from codigos where tabela = ? and usuario = ?"),
                       {tabela, usuario}, conexao);
    if (!ultimo) return ultimo.falha();
    const qint64 codigo = *ultimo + 1;

    Resultado<> r =
        ExecutaSQL(QStringLiteral("update codigos set codigo = codigo + 1 where tabela = ? and usuario = ?"),
                   {tabela, usuario}, conexao);
    if (!r) return r.falha();
    r = ExecutaSQL(
        QStringLiteral("insert into favoritos (codigo, descricao, livro, capitulo, versiculo, usuario, "
                       "anotacao) values (?, ?, ?, ?, ?, ?, ?)"),
        {codigo, descricao, sigla, capitulo, versiculo, usuario, anotacao}, conexao);
    if (!r) return r.falha();
    if (const Resultado<> fim = t.confirma(); !fim) return fim.falha();
    return codigo;
}

Resultado<ListaDeFavoritos> ListaFavoritos(int usuario, const QString& conexao)
{
    ListaDeFavoritos lista;
    // A bookmark whose book is unknown still shows its chapter and verse.
    QSqlQuery q = CriaQuery(
        QStringLiteral("select f.codigo, f.anotacao, f.descricao, "
                       "(coalesce(l.nome, '') || ' ' || f.capitulo || ':' || f.versiculo) as ref "
                       "from favoritos f left join livros l on (f.livro = l.livro) where f.usuario = ?"),
        {usuario}, conexao);
    if (!q.exec()) {
        return Falha(TextoErroSQL(q));
    }
    while (q.next()) {
        Favorito f;
        f.codigo = q.value(0).toLongLong();
        f.anotacao = q.value(1).toString();
        f.descricao = q.value(2).toString();
        f.referencia = q.value(3).toString();
        lista.itens.append(std::move(f));
    }
    return lista;
}

Resultado<> AtualizaFavorito(qint64 codigo, int usuario, const QString& descricao, const QString& anotacao,
                             const QString& conexao)
{
    return ExecutaSQL(
        QStringLiteral("update favoritos set descricao = ?, anotacao = ? where codigo = ? and usuario = ?"),
        {descricao, anotacao, codigo, usuario}, conexao);
}

Resultado<> ApagaFavorito(qint64 codigo, int usuario, const QString& conexao)
{
    return ExecutaSQL(QStringLiteral("delete from favoritos where codigo = ? and usuario = ?"),
                      {codigo, usuario}, conexao);
}

QString MaiusculasFavoritos(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= 224 && u <= 250)) c = QChar(char16_t(u - 32));
    }
    return r;
}

int ProcuraFavorito(const QStringList& celulas, const QString& texto, int inicio)
{
    if (texto.isEmpty()) return -1;
    const QString procurado = MaiusculasFavoritos(texto);
    for (int i = qMax(0, inicio); i < celulas.size(); ++i)
        if (MaiusculasFavoritos(celulas.at(i)).contains(procurado)) return i;
    return -1;
}
