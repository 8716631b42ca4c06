/*
 * Reads the database version and, only below VersaoBancoAtual, runs the upgrade window, modally
 * or, in script mode, shown, run and closed directly; the window's failure becomes the result's,
 * otherwise the version found is returned.
 */
#include "banco/ui/verificaversao.h"

#include "banco/ui/frmupgrade.h"
#include "kit/dialogos.h"

Resultado<VerificacaoVersao> VerificaVersaoBanco(QWidget* pai, const QString& conexao)
{
    const Resultado<VersaoBanco> lida = LeVersaoBanco(conexao);
    if (!lida) return lida.falha();
    VerificacaoVersao res;
    res.versaoEncontrada = lida->versao;
    if (res.versaoEncontrada >= VersaoBancoAtual) return res;

    res.upgradeMostrado = true;
    TfrmUpgrade janela(pai, conexao);
    if (RoteiroDialogos::Ativo()) {
        janela.show();
        janela.executa();
        janela.close();
    } else {
        janela.exec();
    }
    if (!janela.resultado()) return janela.resultado().falha();
    return res;
}
