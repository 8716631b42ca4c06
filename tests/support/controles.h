#pragma once

// Tests reach a window's controls by object name. A missing or renamed control must fail the
// case with its name instead of crashing the whole run on a null pointer.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTest>
#include <source_location>

// The child of type T named nome, or null.
template <typename T> T* ProcuraControle(const QObject* pai, const QString& nome)
{
    return pai ? pai->findChild<T*>(nome) : nullptr;
}
template <typename T> T* ProcuraControle(const QObject& pai, const QString& nome)
{
    return ProcuraControle<T>(&pai, nome);
}

// "controle ausente: <nome> em <the parent's object name, else its class>"
inline QByteArray MensagemControleAusente(const QObject* pai, const QString& nome)
{
    QString onde = QStringLiteral("(nenhum)");
    if (pai)
        onde = pai->objectName().isEmpty() ? QString::fromLatin1(pai->metaObject()->className())
                                           : pai->objectName();
    return QStringLiteral("controle ausente: %1 em %2").arg(nome, onde).toUtf8();
}

// As ProcuraControle, but a missing control also fails the current test case at the caller's
// line. Helpers and lambdas using it must still return early on null.
template <typename T>
T* ExigeControle(const QObject* pai, const QString& nome,
                 const std::source_location onde = std::source_location::current())
{
    T* controle = ProcuraControle<T>(pai, nome);
    if (!controle)
        QTest::qFail(MensagemControleAusente(pai, nome).constData(), onde.file_name(), int(onde.line()));
    return controle;
}
template <typename T>
T* ExigeControle(const QObject& pai, const QString& nome,
                 const std::source_location onde = std::source_location::current())
{
    return ExigeControle<T>(&pai, nome, onde);
}

// In a test function: declares var, or fails the case and returns when the control is missing.
//   BT_CONTROLE(botao, QToolButton, janela, "btnOracoes");
#define BT_CONTROLE(var, Tipo, pai, nome)                                                                    \
    auto* const var = ExigeControle<Tipo>(pai, nome);                                                        \
    if (!var) return
