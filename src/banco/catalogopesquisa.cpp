/*
 * Holds the shipped search catalogue as a static array of CampoPesquisa and writes it into the
 * table pesquisa. CatalogoPesquisa exposes the array read-only. InsereCatalogoPesquisa, inside one
 * Transacao, first deletes the pesquisa rows of each table the catalogue names, then inserts every
 * entry through one prepared statement, so rows of tables outside the catalogue are left
 * untouched.
 */
#include "banco/catalogopesquisa.h"

#include <QSet>

namespace {

// Captions are the labels of each window's fields. The code column is left out: the record
// windows have their own go-to-code, and the result grid always shows "Código" first. Password
// columns are never searchable.
const CampoPesquisa kCatalogo[] = {
    {"usuarios", "Usuários", "login", "Login", 1, 15, true, "String", ""},
    {"usuarios", "Usuários", "nome", "Nome", 2, 40, true, "String", ""},

    {"dataShow", "Listas de Textos para Data Show", "descricao", "Descrição", 1, 50, true, "String", ""},

    {"devocionais", "Estudos e Devocionais", "data", "Data", 1, 10, true, "DateTime", ""},
    {"devocionais", "Estudos e Devocionais", "hora", "Hora", 2, 5, true, "String", ""},
    {"devocionais", "Estudos e Devocionais", "tipo", "Tipo", 3, 20, true, "String", ""},
    {"devocionais", "Estudos e Devocionais", "lugar", "Lugar", 4, 25, true, "String", ""},
    {"devocionais", "Estudos e Devocionais", "assunto", "Assunto", 5, 40, true, "String", ""},
    {"devocionais", "Estudos e Devocionais", "pregador", "Pregador", 6, 25, true, "String", ""},
    {"devocionais", "Estudos e Devocionais", "texto", "Texto", 7, 50, true, "Memo", ""},
    {"devocionais", "Estudos e Devocionais", "anotacoes", "Anotações", 8, 50, true, "Memo", ""},
    {"devocionais", "Estudos e Devocionais", "referencias", "Referências", 9, 50, true, "Memo", ""},

    {"oracoes", "Orações", "descricao", "Descrição", 1, 40, true, "String", ""},
    {"oracoes", "Orações", "referencia", "Referência Bíblica", 2, 25, true, "String", ""},
    {"oracoes", "Orações", "motivos", "Motivos", 3, 50, true, "Memo", ""},
    {"oracoes", "Orações", "data", "Data de Início", 4, 10, true, "DateTime", ""},

    {"conhecimento", "Base de Conhecimento", "titulo", "Título", 1, 40, true, "String", ""},
    {"conhecimento", "Base de Conhecimento", "texto", "Texto / Anotações", 2, 50, true, "Memo", ""},

    {"imagens", "Imagens", "titulo", "Título", 1, 40, true, "String", ""},
    {"imagens", "Imagens", "descricao", "Descrição", 2, 50, true, "Memo", ""},

    {"biblioteca", "Biblioteca", "titulo", "Título do livro", 1, 40, true, "String", ""},
    {"biblioteca", "Biblioteca", "autor", "Autor", 2, 30, true, "String", ""},
    {"biblioteca", "Biblioteca", "categoria", "Categoria / Gênero", 3, 20, true, "String", ""},
    {"biblioteca", "Biblioteca", "editora", "Editora", 4, 20, true, "String", ""},
    {"biblioteca", "Biblioteca", "origem", "Origem", 5, 15, true, "String", ""},
    {"biblioteca", "Biblioteca", "paginas", "Páginas", 6, 6, true, "Integer", ""},
    {"biblioteca", "Biblioteca", "ano", "Ano", 7, 6, true, "Integer", ""},
    {"biblioteca", "Biblioteca", "classificacao", "Classificação", 8, 15, true, "Integer",
     "0 - Sem estrelas@1 - 1 estrela@2 - 2 estrelas@3 - 3 estrelas@4 - 4 estrelas@5 - 5 estrelas@"},
    {"biblioteca", "Biblioteca", "sinopse", "Sinopse", 9, 50, true, "Memo", ""},
    {"biblioteca", "Biblioteca", "path", "Arquivo de Leitura", 10, 40, true, "String", ""},

    {"planejamento", "Planejamento Pessoal", "descricao", "Descrição", 1, 40, true, "String", ""},
    {"planejamento", "Planejamento Pessoal", "classificacao", "Classificação", 2, 28, true, "String",
     "Importante e Urgente@Importante e Não Urgente@Não Importante e Urgente@Não Importante e Não Urgente@"},
    {"planejamento", "Planejamento Pessoal", "prioridade", "Prioridade", 3, 8, true, "String",
     "Alta@Média@Baixa@"},
    {"planejamento", "Planejamento Pessoal", "dataInicio", "Início", 4, 10, true, "DateTime", ""},
    {"planejamento", "Planejamento Pessoal", "dataTermino", "Término", 5, 10, true, "DateTime", ""},
    {"planejamento", "Planejamento Pessoal", "duracao", "Duração", 6, 6, true, "Integer", ""},
    {"planejamento", "Planejamento Pessoal", "em", "Em", 7, 10, true, "String",
     "Minuto(s)@Hora(s)@Dia(s)@Semana(s)@Mês(es)@Ano(s)@"},
    {"planejamento", "Planejamento Pessoal", "texto", "Observações", 8, 50, true, "Memo", ""},

    {"compromissos", "Compromissos", "texto", "Compromisso", 1, 40, true, "String", ""},
    {"compromissos", "Compromissos", "data", "Data", 2, 10, true, "DateTime", ""},
    {"compromissos", "Compromissos", "hora", "Hora", 3, 5, true, "String", ""},
    {"compromissos", "Compromissos", "falarCom", "Falar com", 4, 25, true, "String", ""},
    {"compromissos", "Compromissos", "avisarAs", "Avisar às", 5, 5, true, "String", ""},
    {"compromissos", "Compromissos", "duracao", "Duração", 6, 15, true, "String", ""},
    {"compromissos", "Compromissos", "detalhes", "Detalhes", 7, 50, true, "Memo", ""},
    {"compromissos", "Compromissos", "status", "Status", 8, 12, true, "String",
     "P - Pendente@C - Cumprido@L - Cancelado@A - Adiado@"},
};

} // namespace

std::span<const CampoPesquisa> CatalogoPesquisa()
{
    // The array converts to a span of its full length, so adding an entry needs no count kept
    // elsewhere; the array is static, so the span stays valid for the life of the program.
    return kCatalogo;
}

Resultado<> InsereCatalogoPesquisa(const QString& conexao)
{
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());

    // A set, so each table's delete runs once although the table appears on many entries; the
    // deletes do not depend on each other, so the set's order does not matter.
    QSet<QString> tabelas;
    for (const CampoPesquisa& c : kCatalogo)
        tabelas.insert(QString::fromUtf8(c.tabela));
    for (const QString& tabela : std::as_const(tabelas)) {
        // Deleting before inserting makes the write repeatable: running it twice leaves one copy
        // of each entry, not two.
        const Resultado<> r =
            ExecutaSQL(QStringLiteral("delete from pesquisa where Tabela = ?"), {tabela}, conexao);
        if (!r) return r;
    }

    // Prepared once with no values; each loop turn rebinds all nine positions, in the order of the
    // column list, before it runs.
    QSqlQuery q =
        CriaQuery(QStringLiteral("insert into pesquisa (Tabela, LabelTabela, Campo, LabelCampo, Ordem, "
                                 "Tamanho, Visivel, DataType, Opcoes) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {}, conexao);
    for (const CampoPesquisa& c : kCatalogo) {
        // The entries are UTF-8 literals, so fromUtf8 keeps accented captions such as "Usuários"
        // intact.
        q.bindValue(0, QString::fromUtf8(c.tabela));
        q.bindValue(1, QString::fromUtf8(c.labelTabela));
        q.bindValue(2, QString::fromUtf8(c.campo));
        q.bindValue(3, QString::fromUtf8(c.labelCampo));
        // ordem counts from 1 within each table, giving the field's position in that window's
        // list.
        q.bindValue(4, c.ordem);
        q.bindValue(5, c.tamanho);
        // Written as the integer 1 or 0.
        q.bindValue(6, c.visivel ? 1 : 0);
        q.bindValue(7, QString::fromUtf8(c.dataType));
        q.bindValue(8, QString::fromUtf8(c.opcoes));
        // A failing insert returns before confirma, so neither the deletes nor the earlier inserts
        // are confirmed.
        if (!q.exec()) return Falha(TextoErroSQL(q));
    }
    return t.confirma();
}
