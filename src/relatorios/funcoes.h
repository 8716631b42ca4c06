#pragma once

#include "base/resultado.h"

#include <QList>
#include <QString>
#include <QVariant>

class QJSEngine;

// The program's own functions of the report language. Each is a plain function here (tests
// call them directly) and is registered on the script engine under its name; the signature
// texts are what template authors read.
struct FuncaoRelatorio
{
    const char* nome;
    const char* assinatura;
    const char* categoria; // "String" or "Math"
};
// The twelve, in the order of registration.
const QList<FuncaoRelatorio>& FuncoesRelatorio();

// Named temporary values shared by every report while the program runs.
void SetTempVar(const QString& nome, const QString& valor);
QString GetTempVar(const QString& nome);
void LimpaTempVars(); // program end (and tests)

QString StringReplace(const QString& texto, const QString& oque, const QString& peloQue);
double VarToFloatDef(const QVariant& valor);
// A Brazilian-formatted amount ("1.234,56"); no number is an error.
Resultado<double> ValorToFloat(const QString& valor);
QString Extenso(const QString& valor);
// The text cut with "..." to fit the width (pixels on the screen) with that font.
QString PoeTrail(const QString& texto, int tamanhoFonte, int largura, const QString& nomeFonte);
QString JustPPMemo(const QString& texto, int maximo);

// The report being generated: name and summary of its parameters (set by whoever runs it).
void DefineTituloParametros(const QString& titulo, const QString& parametros);
QString PegaTitulo();
QString PegaParametros();
// configGlobal.path_logo of the Bible database (empty without it).
QString PegaPathLogo();
// The first value of one read-only statement on the report connection (read-only, the
// template's reach limited, under the time limit); "Erro: " and the reason for anything else.
QString ExecSQL(const QString& sql);
// The same as a result; parada: set when the statement was stopped (time limit, cancel).
Resultado<QString> ExecutaExecSQL(const QString& sql, bool* parada = nullptr);

// Registers the twelve functions on the engine (global functions of the same names).
void RegistraFuncoesRelatorio(QJSEngine& motor);
