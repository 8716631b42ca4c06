/*
 * Runs the unattended installation check. PastaVerificacao reads the target folder from the
 * environment. PreparaVerificacao must run before start-up: it puts dialogs and windows in their
 * recorded mode and echoes each message to stderr. VerificaInstalacao runs once the main window
 * exists. It gathers what start-up recorded, then runs the help step and the report step, each
 * giving a Resultado<QString>. It writes one line per item to verificacao.txt and returns 0, 1 or
 * 2.
 */
#include "programa/ui/verificacao.h"

#include "base/pastas.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/janelamodal.h"
#include "relatorios/dispositivos.h"
#include "relatorios/trecho.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QWidget>
#include <cstdio>

QString PastaVerificacao()
{
    return qEnvironmentVariable("BIBLIATESSAR_VERIFICACAO");
}

void PreparaVerificacao()
{
    RoteiroDialogos::Ativa();
    RoteiroJanelas::Ativa();
    RoteiroDialogos::AoMostrarMensagem([] {
        // The callback reads the newest recorded message, so it depends on the message being
        // appended to Mensagens before the callback fires.
        const MensagemMostrada& m = RoteiroDialogos::Mensagens().constLast();
        std::fprintf(stderr, "Mensagem \"%s\": %s\n", qUtf8Printable(m.titulo), qUtf8Printable(m.texto));
    });
}

namespace {

Resultado<QString> VerificaAjuda(QWidget* principal)
{
    // The key goes through the application's filters, the way a real F1 does.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(principal, &f1);
    TfrmAjuda* ajuda = nullptr;
    // Any visible help window among the top-level widgets counts; if several are visible, the last
    // one listed is kept.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<TfrmAjuda*>(w); a && a->isVisible()) ajuda = a;
    if (!ajuda) return Falha(QStringLiteral("a janela de ajuda não abriu"));
    const QString pagina = ajuda->paginaAtual();
    // The page must lie under the program's own ajuda/ folder and exist on disk, so help loaded
    // from any other place fails the step.
    if (!pagina.startsWith(PastaPrograma() + QStringLiteral("ajuda/")) || !QFileInfo::exists(pagina))
        return Falha(QStringLiteral("página fora da pasta do programa: ") + pagina);
    // A page that loaded but holds only whitespace also fails.
    if (ajuda->txtAjuda()->toPlainText().trimmed().isEmpty())
        return Falha(QStringLiteral("página vazia: ") + pagina);
    // On success the step's text is the page's path.
    return pagina;
}

Resultado<QString> VerificaRelatorio(const QString& pasta)
{
    // The first book of testament 1, by code and name, is the request for the passage report;
    // valores and textos are read as parallel lists.
    const Resultado<ColunasTexto> livros = LivrosDoTestamento(1);
    if (!livros) return livros.falha();
    if (livros->valores.isEmpty()) return Falha(QStringLiteral("banco sem livros"));
    PedidoTrecho pedido;
    pedido.sigla = livros->valores.first();
    pedido.nomeLivro = livros->textos.first();
    Resultado<Relatorio> relatorio = RelatorioTrecho(pedido);
    if (!relatorio) return relatorio.falha();
    const Resultado<DocumentoRelatorio> documento = relatorio->gera();
    if (!documento) return documento.falha();
    int imagens = 0;
    // Counts image items with a loaded picture across every page; one is enough to pass.
    for (const PaginaRelatorio& p : documento->paginas)
        for (const ItemImpresso& item : p.itens)
            if (item.tipo == ItemImpresso::Tipo::Imagem && !item.imagem.isNull()) ++imagens;
    // The template's background picture is read from beside the installed template.
    if (imagens == 0) return Falha(QStringLiteral("relatório sem as imagens do modelo"));
    // saida already ends in '/', so the PDF lands inside the folder.
    if (auto r = SalvaPDF(*documento, pasta + QStringLiteral("relatorio.pdf")); !r) return r.falha();
    // For a three-page document the text is the report's file followed by " (páginas: 3)".
    return relatorio->arquivo() + QStringLiteral(" (páginas: %1)").arg(documento->paginas.size());
}

} // namespace

int VerificaInstalacao(QWidget* principal, const QString& pasta)
{
    // cleanPath plus a trailing '/' makes saida a prefix for both output files; "pasta/" and
    // "pasta" give the same result.
    const QString saida = QDir::cleanPath(pasta) + QLatin1Char('/');
    QStringList linhas{QStringLiteral("programa ") + PastaPrograma()};
    // A new user's first start asks nothing; the splash is the only window it runs.
    bool ok = RoteiroDialogos::Mensagens().isEmpty();
    for (const MensagemMostrada& m : RoteiroDialogos::Mensagens())
        linhas << QStringLiteral("mensagem ") + m.titulo + QStringLiteral(": ") + m.texto;
    linhas << QStringLiteral("janelas ") + RoteiroJanelas::Mostradas().join(QLatin1Char(' '));
    // Each step adds "passo ok texto" or "passo FALHA erro" and folds its outcome into ok.
    const auto nota = [&](const QString& passo, const Resultado<QString>& r) {
        linhas << passo + (r ? QStringLiteral(" ok ") + *r : QStringLiteral(" FALHA ") + r.erro());
        ok = ok && r.ok();
    };
    nota(QStringLiteral("ajuda"), VerificaAjuda(principal));
    nota(QStringLiteral("relatorio"), VerificaRelatorio(saida));
    QFile f(saida + QStringLiteral("verificacao.txt"));
    // A log that cannot be written returns 2 whatever the steps gave.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
    f.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return ok ? 0 : 1;
}
