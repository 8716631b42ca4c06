#pragma once

#include "banco/sql.h"

#include <QList>
#include <QString>

// The reports (and menu commands) a user opens most, kept per user in rapidAction.

struct ItemAcessoRapido
{
    QString caption;
    QString tabela;  // template file name of a report
    int nroMenu = 0; // 999 for reports
    int acessos = 0;
};

// The user's rows, most used first.
Resultado<> LeAcessoRapido(int usuario, QList<ItemAcessoRapido>& itens);

// Counts one use: a row is found by user and menu number, and also by tabela when tabela names a
// report template (".rtm"); it gets acessos + 1, or is inserted with acessos = 1. One transaction.
Resultado<> ContaAcessoRapido(int usuario, const QString& caption, const QString& tabela, int nroMenu);

// Forgets every row of the user.
Resultado<> LimpaAcessoRapido(int usuario);
