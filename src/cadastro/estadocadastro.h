#pragma once

#include "banco/modelopaginado.h"
#include "base/resultado.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>

// The rules of the record windows that need no window: the three states, which bottom-bar
// buttons show and act in each, the three kinds of tables and the statement that loads them.

enum class EstadoCadastro
{
    Navegando,
    Inserindo,
    Editando
};

// The bottom-bar buttons, in the order of their keys (Ctrl+Home ... Ctrl+D).
enum class BotaoCadastro
{
    Primeiro,
    Anterior,
    Proximo,
    Ultimo,
    Insere,
    Exclui,
    Salva,
    Cancela,
    Pesquisa,
    Edita
};
inline constexpr int QtdBotoesCadastro = 10;

struct SituacaoBotao
{
    bool visivel = false;
    bool habilitado = false;
};
using SituacaoBotoes = std::array<SituacaoBotao, QtdBotoesCadastro>;

inline SituacaoBotao Situacao(const SituacaoBotoes& s, BotaoCadastro b)
{
    return s[static_cast<int>(b)];
}

// registro is the current record's number from 1 (0 when there is none), total the records.
SituacaoBotoes CalculaBotoes(EstadoCadastro estado, int registro, int total, bool usaBotaoEditar);

// Whether a button (or its key) does anything in a state. "Anterior" acts in every state (in
// insert or edit state it saves first); "Editar" and "Pesquisar" always; "Excluir" only with a
// record.
bool BotaoAge(BotaoCadastro botao, EstadoCadastro estado, int total);

// usuarios: only the user's own row, no numbering; imagens and conhecimento: shared by every
// user; any other table: the rows of the current user, with `usuario` set on new rows.
enum class TipoTabelaCadastro
{
    Usuarios,
    Compartilhada,
    PorUsuario
};
TipoTabelaCadastro TipoDaTabela(const QString& tabela);

struct ConsultaSQL
{
    QString sql;
    QVariantList valores;
};

// The statement that loads the records of a table for a user, ordered by codigo. Every row
// also brings its SQLite rowid as the last column `bt_rowid`, the identity used to update and
// delete it. The table name must be one the program knows (it is not a typed value).
// With colunas, only those columns (names of the table's own columns) are read instead of all.
ConsultaSQL ConsultaRegistros(const QString& tabela, int usuario, const QStringList& colunas = {});
inline constexpr const char* ColunaRowid = "bt_rowid";
// The same rows read in pages (ordered by codigo, then rowid).
ConsultaPaginada ConsultaRegistrosPaginada(const QString& tabela, int usuario,
                                           const QStringList& colunas = {});
// A record window's own statement (a select of the table's columns and bt_rowid, without
// "order by") read in pages ordered by codigo, then rowid.
ConsultaPaginada PaginasDaConsulta(const ConsultaSQL& consulta);

// The given columns of one row, found by its rowid: the large texts a record window reads only
// for the row it shows. The names must be columns of the table.
Resultado<QSqlRecord> LeColunasDoRegistro(const QString& tabela, qint64 rowid, const QStringList& colunas);
