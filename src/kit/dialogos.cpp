/*
 * Sends every modal question through one static Roteiro. When it is active, messages, prompts,
 * file, colour and font dialogs and external opens are recorded and answered from FIFO queues, one
 * answer taken per question. Otherwise the real Qt dialog, the program's message box or the
 * desktop service runs. RoteiroDialogos functions fill the queues beforehand and read the records
 * afterwards. The font window is installed in a separate static.
 */
#include "kit/dialogos.h"

#include "kit/enderecoexterno.h"
#include "kit/frmmessagebox.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QQueue>

namespace {
// There is one queue per kind of answer, so answers of different kinds never mix, though the open
// and save dialogs share arquivos. Message answers are functions so the result can be computed at
// the moment the message is asked.
struct Roteiro
{
    bool ativo = false;
    QQueue<std::function<int()>> mensagens;
    QQueue<std::optional<QString>> textos;
    QQueue<QString> arquivos;
    QQueue<std::optional<QColor>> cores;
    QQueue<std::optional<QStringList>> fontes;
    QList<MensagemMostrada> mostradas;
    QStringList perguntas;
    QList<QUrl> abertos;
    bool semProgramaExterno = false;
    std::function<void()> aoMostrarMensagem;
};

Roteiro& roteiro()
{
    static Roteiro r;
    return r;
}
// This is kept outside Roteiro so that Limpa's reset leaves the installed font window in place.
JanelaFonte& janelaFonte()
{
    static JanelaFonte janela;
    return janela;
}

} // namespace

void RoteiroDialogos::Ativa()
{
    roteiro().ativo = true;
}
void RoteiroDialogos::Desativa()
{
    roteiro().ativo = false;
}
bool RoteiroDialogos::Ativo()
{
    return roteiro().ativo;
}
void RoteiroDialogos::Limpa()
{
    const bool ativo = roteiro().ativo;
    // Assigning a fresh Roteiro empties every queue and record and also clears aoMostrarMensagem
    // and semProgramaExterno. Only ativo is then restored, so script mode survives the reset.
    roteiro() = Roteiro();
    roteiro().ativo = ativo;
}
void RoteiroDialogos::RespondeMensagem(int resultado)
{
    roteiro().mensagens.enqueue([resultado] { return resultado; });
}
void RoteiroDialogos::RespondeMensagem(std::function<int()> resposta)
{
    roteiro().mensagens.enqueue(std::move(resposta));
}
void RoteiroDialogos::RespondeTexto(std::optional<QString> texto)
{
    roteiro().textos.enqueue(std::move(texto));
}
void RoteiroDialogos::RespondeArquivo(const QString& caminho)
{
    roteiro().arquivos.enqueue(caminho);
}
void RoteiroDialogos::RespondeCor(std::optional<QColor> cor)
{
    roteiro().cores.enqueue(std::move(cor));
}
void RoteiroDialogos::RespondeFonte(std::optional<QStringList> dados)
{
    roteiro().fontes.enqueue(std::move(dados));
}
void RoteiroDialogos::AoMostrarMensagem(std::function<void()> acao)
{
    roteiro().aoMostrarMensagem = std::move(acao);
}

const QList<MensagemMostrada>& RoteiroDialogos::Mensagens()
{
    return roteiro().mostradas;
}
QStringList RoteiroDialogos::Perguntas()
{
    return roteiro().perguntas;
}
int RoteiroDialogos::RespostasPendentes()
{
    const Roteiro& r = roteiro();
    // Counts every unconsumed answer of all kinds; 0 means each scripted answer was asked for.
    return int(r.mensagens.size() + r.textos.size() + r.arquivos.size() + r.cores.size() + r.fontes.size());
}

int Mensagem(const QString& texto, const QString& titulo, int flags, bool trocaLegendas,
             const QString& legendaSim, const QString& legendaNao)
{
    Roteiro& r = roteiro();
    if (r.ativo) {
        r.mostradas.append(
            {texto, titulo, flags, trocaLegendas ? QStringList{legendaSim, legendaNao} : QStringList()});
        // The answer is computed before the AoMostrarMensagem action runs, so a function answer
        // sees the state from before that action. An empty queue gives mrNenhum.
        const int resposta = r.mensagens.isEmpty() ? mrNenhum : r.mensagens.dequeue()();
        // The callback is copied before the call, so an action that replaces it through
        // AoMostrarMensagem does not destroy the function while it is running.
        if (const std::function<void()> acao = r.aoMostrarMensagem) acao();
        return resposta;
    }
    return ExibeMessageBox(texto, titulo, flags, trocaLegendas, legendaSim, legendaNao);
}

std::optional<QString> PedeTexto(QWidget* pai, const QString& titulo, const QString& rotulo,
                                 const QString& inicial, bool senha)
{
    Roteiro& r = roteiro();
    if (r.ativo) {
        r.perguntas << titulo;
        // A queued nullopt also answers as cancelled.
        return r.textos.isEmpty() ? std::nullopt : r.textos.dequeue();
    }
    bool ok = false;
    const QString t = QInputDialog::getText(pai, titulo, rotulo,
                                            senha ? QLineEdit::Password : QLineEdit::Normal, inicial, &ok);
    // ok is false on cancel, which separates a cancel from an accepted empty text.
    if (!ok) return std::nullopt;
    return t;
}

QString EscolheArquivoAbrir(QWidget* pai, const QString& titulo, const QString& pasta, const QString& filtro)
{
    Roteiro& r = roteiro();
    if (r.ativo) {
        r.perguntas << titulo;
        return r.arquivos.isEmpty() ? QString() : r.arquivos.dequeue();
    }
    return QFileDialog::getOpenFileName(pai, titulo, pasta, filtro);
}

QString EscolheArquivoSalvar(QWidget* pai, const QString& titulo, const QString& pasta, const QString& filtro)
{
    Roteiro& r = roteiro();
    if (r.ativo) {
        r.perguntas << titulo;
        return r.arquivos.isEmpty() ? QString() : r.arquivos.dequeue();
    }
    return QFileDialog::getSaveFileName(pai, titulo, pasta, filtro);
}

std::optional<QColor> EscolheCor(QWidget* pai, const QColor& inicial)
{
    Roteiro& r = roteiro();
    if (r.ativo) {
        // The colour and font dialogs take no title, so fixed names are recorded for them instead.
        r.perguntas << QStringLiteral("Cor");
        return r.cores.isEmpty() ? std::nullopt : r.cores.dequeue();
    }
    const QColor c = QColorDialog::getColor(inicial, pai);
    // QColorDialog returns an invalid colour when cancelled.
    if (!c.isValid()) return std::nullopt;
    return c;
}

std::optional<QStringList> EscolheFonte(QWidget* pai, const QStringList& dados, int corFundo, bool comSombra,
                                        const QString& imagem)
{
    Roteiro& r = roteiro();
    if (r.ativo) {
        r.perguntas << QStringLiteral("Fonte");
        return r.fontes.isEmpty() ? std::nullopt : r.fontes.dequeue();
    }
    const JanelaFonte& janela = janelaFonte();
    if (!janela) return std::nullopt;
    return janela(pai, dados, corFundo, comSombra, imagem);
}

void DefineJanelaFonte(JanelaFonte janela)
{
    janelaFonte() = std::move(janela);
}

bool AbreExterno(const QUrl& endereco)
{
    if (roteiro().ativo) {
        roteiro().abertos << endereco;
        // The address is recorded whether or not the open counts as successful.
        return !roteiro().semProgramaExterno;
    }
    return QDesktopServices::openUrl(endereco);
}

void RoteiroDialogos::SemProgramaExterno(bool sem)
{
    roteiro().semProgramaExterno = sem;
}

QList<QUrl> RoteiroDialogos::Abertos()
{
    return roteiro().abertos;
}
