#pragma once

#include "banco/conexao.h"
#include "base/resultado.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A select of many rows read as they are shown: a window opens it with one count and one page,
// and every other page is read when a row of it is first asked for. Each page is a statement of
// its own that reads its rows and ends, so no read stays open on the database while the window
// waits. The last pages are read in the reverse order (the way back from the end is as short as
// the way from the start).
struct ConsultaPaginada
{
    QString sql;          // a select without "order by"; its columns are the model's
    QVariantList valores; // bound to sql
    QStringList ordem;    // output columns that order the rows and together tell every row
                          // apart ("codigo", "bt_rowid"); a column may carry a collation
                          // ("assunto collate portugues"). Ascending, NULL first.
    bool vazia() const { return sql.isEmpty(); }
};

class ModeloPaginado : public QAbstractTableModel
{
    Q_OBJECT
public:
    inline static constexpr int LinhasPorPagina = 100;

    explicit ModeloPaginado(QObject* pai = nullptr, const QString& conexao = cnxBiblia);

    // Counts the rows and reads the first page. On failure the model is empty.
    Resultado<> abre(const ConsultaPaginada& consulta);
    // The same statement again: a new count, every page read anew.
    Resultado<> recarrega();
    void limpa();
    // Counts again; when the count changed (rows added or deleted by someone else), reads the
    // statement anew (true).
    Resultado<bool> recarregaSeMudou();
    const ConsultaPaginada& consulta() const { return m_consulta; }

    int total() const { return m_total; }
    // The columns (no values).
    QSqlRecord record() const { return m_colunas; }
    // The row (from 0), read with its page when needed; empty when there is no such row (it
    // was deleted after the count) or its page could not be read (see ultimoErro()).
    QSqlRecord record(int linha) const;
    QVariant valor(int linha, const QString& coluna) const;
    // The number (from 0) of the first row, in the model's order, whose column holds the value;
    // -1 when none. coluna must be one of the statement's columns.
    Resultado<int> linhaOnde(const QString& coluna, const QVariant& valor) const;
    QString ultimoErro() const { return m_erro; }
    // Pages read since the last abre() (for tests).
    int paginasLidas() const { return m_lidas; }

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    bool setHeaderData(int secao, Qt::Orientation orientacao, const QVariant& valor,
                       int papel = Qt::EditRole) override;

private:
    const QList<QSqlRecord>* pagina(int numero) const;
    Resultado<QList<QSqlRecord>> lePagina(int numero) const;
    QString ordemSQL(bool inversa) const;
    Resultado<> conta();

    QString m_conexao;
    ConsultaPaginada m_consulta;
    QSqlRecord m_colunas;
    int m_total = 0;
    QHash<int, QString> m_titulos;
    mutable QHash<int, QList<QSqlRecord>> m_paginas;
    mutable QList<int> m_usadas; // page numbers, the most recently used last
    mutable QString m_erro;
    mutable int m_lidas = 0;
};
