/*
 * Reads the database version on a connection. When that version is below VersaoBancoAtual, it runs
 * the upgrade window and returns that window's result.
 */
#include "data/ui/verificaversao.h"

#include "kit/dialogos.h"
#include "data/ui/frmupgrade.h"

ResultadoVerificacao VerificaVersaoBanco(QWidget* pai, const QString& conexao, const RelogioUpgrade& relogio)
{
    ResultadoVerificacao res;
    const VersaoBanco lida = LeVersaoBanco(conexao);
    if (!lida.ok) {
        res.ok = false;
        res.erro = lida.erro;
        return res;
    }
    res.versaoEncontrada = lida.versao;
    // A version that is current or newer returns without showing any window.
    if (res.versaoEncontrada >= VersaoBancoAtual) return res;

    res.upgradeMostrado = true;
    TfrmUpgrade janela(pai, conexao, relogio);
    // While a dialog script is active, the window is shown and driven by executa() instead of a
    // modal exec().
    if (RoteiroDialogos::Ativo()) {
        janela.show();
        janela.executa();
        janela.close();
    } else {
        janela.exec();
    }
    res.ok = janela.resultado().ok;
    res.erro = janela.resultado().erro;
    return res;
}
