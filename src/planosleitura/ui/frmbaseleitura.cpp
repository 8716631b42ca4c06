/*
 * Sets up the shared part of the two plan-reading windows. The constructor places a TLeitorPlano
 * over the whole background panel and routes its requests to the window's stepping, full-screen,
 * information and read-mark handlers. A derived window first calls abrePlano to record the plan
 * and take its description as title, then loads chapters with mostraLeitura. TelaCheia and
 * Informacoes take the reading-specific parts from the derived class through preparaTelaCheia and
 * informacoesDoPlano.
 */
#include "planosleitura/ui/frmbaseleitura.h"

#include "base/estado.h"
#include "biblia/referencias.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/janelamodal.h"
#include "planosleitura/acompanhamento.h"
#include "planosleitura/planos.h"
#include "planosleitura/ui/frminfoleitura.h"
#include "planosleitura/ui/leitorplano.h"

#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

TfrmBaseLeitura::TfrmBaseLeitura(const QString& nome, const QString& titulo, const QString& ajuda,
                                 QWidget* parent)
    : TfrmBaseGeral(parent)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    DefineAjuda(this, 0, ajuda);
    lbBaseTitulo()->setText(titulo);
    setMinimumWidth(595);
    resize(820, 640);

    auto* l = new QVBoxLayout(pnlBackgroundBaseGeral());
    l->setContentsMargins(0, 0, 0, 0);
    m_leitor = new TLeitorPlano(pnlBackgroundBaseGeral());
    l->addWidget(m_leitor);

    connect(m_leitor, &TLeitorPlano::anteriorPedido, this, &TfrmBaseLeitura::Anterior);
    connect(m_leitor, &TLeitorPlano::proximoPedido, this, &TfrmBaseLeitura::Proximo);
    connect(m_leitor, &TLeitorPlano::telaCheiaPedida, this, &TfrmBaseLeitura::TelaCheia);
    connect(m_leitor, &TLeitorPlano::informacoesPedidas, this, &TfrmBaseLeitura::Informacoes);
    connect(m_leitor, &TLeitorPlano::lidoMudou, this, &TfrmBaseLeitura::marcaLido);
    // Picking a date also marks the reading as read, passing true with the new date.
    connect(m_leitor, &TLeitorPlano::dataMudou, this, [this](const QDate& d) { marcaLido(true, d); });

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // The shortcut fires only while focus is inside this window or its children.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &TfrmBaseLeitura::TelaCheia);
}

void TfrmBaseLeitura::mostraErro(const QString& erro)
{
    Mensagem(erro, QStringLiteral("Erro"), mbErro);
}

bool TfrmBaseLeitura::abrePlano(int plano)
{
    // The number is kept even when the read fails. A plan missing for this user is not an error:
    // the title and kind become empty and true is returned.
    m_plano = plano;
    const Resultado<std::optional<ResumoPlano>> cab = PlanoDoUsuario(plano, Estado().UsuarioAtual);
    if (!cab) {
        mostraErro(cab.erro());
        return false;
    }
    const QString descricao = cab->has_value() ? (*cab)->descricao : QString();
    m_tipo = cab->has_value() ? (*cab)->tipo : QString();
    setWindowTitle(descricao);
    lbBaseTitulo()->setText(descricao);
    return true;
}

void TfrmBaseLeitura::mostraLeitura(const QString& sigla, const QString& nomeLivro, int capitulo,
                                    const QString& titulo)
{
    // The reference is set before either branch, so it changes even when no verses are loaded.
    m_leitor->defineReferencia(sigla, nomeLivro, capitulo);
    if (nomeLivro.isEmpty()) {
        m_leitor->mostraCapitulo({}, titulo);
        return;
    }
    Resultado<Capitulo> c = CarregaCapitulo(sigla, capitulo, Estado().UsuarioAtual);
    // After a failed load the error is shown, and the reader still gets an empty verse list under
    // the title.
    if (!c) mostraErro(c.erro());
    m_leitor->mostraCapitulo(c ? std::move(c->linhas) : QList<LinhaCapitulo>(), titulo);
}

void TfrmBaseLeitura::TelaCheia()
{
    PedidoTelaCheia p;
    // Stops without a message when the reader has no verse, when the derived window declines, or
    // when no full-screen opener is set. The reference is the reader's title, ':' and the verse
    // number.
    if (!m_leitor->versiculoParaTelaCheia(p.versiculo, p.texto)) return;
    p.referencia = m_leitor->titulo()->text() + QLatin1Char(':') + QString::number(p.versiculo);
    if (!preparaTelaCheia(p)) return;
    if (const AbridorTelaCheia& abre = AbridorDeTelaCheia()) abre(p);
}

void TfrmBaseLeitura::Informacoes()
{
    const Resultado<InfoLeitura> info = informacoesDoPlano();
    if (!info) return mostraErro(info.erro());
    TfrmInfoLeitura janela(*info, this);
    ExecutaJanela(janela);
}
