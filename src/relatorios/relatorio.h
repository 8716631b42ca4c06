#pragma once

#include "base/resultado.h"
#include "relatorios/dados.h"
#include "relatorios/documento.h"
#include "relatorios/modelo.h"

#include <QString>

struct ControleGeracao;

// Rows a data view may hand to a report; beyond them the generation stops and says so.
inline constexpr qint64 LimiteLinhasVisao = 100000;

// A loaded report template and what the person running it chose: the values of its search
// criteria, texts put into named elements, and the user whose rows it shows. gera() lays it
// out into pages; the devices (dispositivos.h) turn the pages into a preview, paper or files.
//
// Bands (children of the report): TppTitleBand (top of the first page), TppHeaderBand (every
// page, under the title on the first), TppColumnHeaderBand (every page, under the header),
// TppDetailBand (one per row of the main data view), TppGroup with Campo and its
// TppGroupHeaderBand/TppGroupFooterBand, TppSummaryBand (after the last row), TppFooterBand
// (bottom of every page). Elements: TppLabel, TppDBText, TppMemo, TppDBMemo, TppVariable,
// TppSystemVariable, TppShape, TppLine, TppImage, TppSubReport (its own elements).
class Relatorio
{
public:
    Relatorio() = default;
    // Reads the template; pictures are looked up beside it.
    static Resultado<Relatorio> carrega(const QString& caminho);
    static Resultado<Relatorio> deModelo(ModeloRelatorio modelo, const QString& pasta = {});

    const ModeloRelatorio& modelo() const { return m_modelo; }
    ModeloRelatorio& modelo() { return m_modelo; }
    const QString& arquivo() const { return m_arquivo; }
    QString cabecalho(const QString& chave) const { return m_modelo.valorCabecalho(chave); }

    // The search criteria of the main data view (the catalogue builds its rows from the
    // ones marked for auto-search) and their new values.
    QList<CriterioRelatorio> criterios() const;
    Resultado<> defineCriterio(int indice, const QString& valor, bool todosValores = false);
    // Only this user's rows (0: no limit).
    void defineUsuario(int usuario) { m_usuario = usuario; }
    // Puts a text into the named element of any band; false when there is none.
    bool defineTexto(const QString& elemento, const QString& texto);
    // Replaces the elements of a sub-report (srTitulo) by those of another template's report.
    bool defineSubRelatorio(const QString& nome, const ModeloRelatorio& modelo);
    // The time a script, or one statement of a data view or ExecSQL, may run.
    void defineLimiteScript(int ms) { m_limiteScriptMs = ms; }
    void defineLimiteLinhas(qint64 linhas) { m_limiteLinhas = linhas; }
    // The database file the report reads and the user whose rows it may see; fixaLeitura() takes
    // the program's database and the logged-in user (on the window thread).
    void defineLeitura(const QString& caminhoBanco, int usuario);
    void fixaLeitura();

    // Lays the report out on a connection of its own (read-only, the template's reach limited,
    // every statement under the time limit). With a control: progress and cancel.
    Resultado<DocumentoRelatorio> gera(ControleGeracao* controle = nullptr) const;

private:
    ObjetoModelo* visaoPrincipal();
    const ObjetoModelo* visaoPrincipal() const;

    ModeloRelatorio m_modelo;
    QString m_arquivo;
    QString m_pasta;
    int m_usuario = 0;
    int m_limiteScriptMs = 5000;
    qint64 m_limiteLinhas = LimiteLinhasVisao;
    QString m_caminhoBanco;
    int m_usuarioLeitura = -1; // -1: not fixed yet
};
