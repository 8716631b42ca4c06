/*
 * Keeps the projection and e-mail handlers in function-local statics, which the Define functions
 * set and ProjetaEstudo and AbreEmail call. While a handler is empty, the call shows a warning and
 * returns false; otherwise it runs the handler and returns true.
 */
#include "estudos/ui/ganchosestudo.h"

#include "kit/dialogos.h"

namespace {
AbridorProjecaoEstudo& Projecao()
{
    static AbridorProjecaoEstudo abridor;
    return abridor;
}
AbridorEmail& Email()
{
    static AbridorEmail abridor;
    return abridor;
}
} // namespace

void DefineAbridorProjecaoEstudo(AbridorProjecaoEstudo abridor)
{
    Projecao() = std::move(abridor);
}

bool ProjetaEstudo(const PedidoProjecaoEstudo& pedido)
{
    if (!Projecao()) {
        Mensagem(TextoSemProjecao, QStringLiteral("Atenção !"), mbOk | mbExclamacao);
        return false;
    }
    Projecao()(pedido);
    return true;
}

void DefineAbridorEmail(AbridorEmail abridor)
{
    Email() = std::move(abridor);
}

bool AbreEmail(QWidget* pai, const QString& anexo, const QString& assunto)
{
    if (!Email()) {
        Mensagem(TextoSemEmail, QStringLiteral("Atenção !"), mbOk | mbExclamacao);
        return false;
    }
    Email()(pai, anexo, assunto);
    return true;
}
