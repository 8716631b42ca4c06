#include "planosleitura/ui/frmleituracapitulo.h"

#include "base/estado.h"
#include "base/relogio.h"
#include "biblia/livros.h"
#include "biblia/referencias.h"
#include "biblia/ui/preenchimento.h"
#include "kit/abrejanela.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/janelamodal.h"
#include "kit/janelas.h"
#include "planosleitura/acompanhamento.h"
#include "planosleitura/ui/frminfoleitura.h"
#include "planosleitura/ui/leitorplano.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmLeituraCapitulo::TfrmLeituraCapitulo(QWidget* parent) : TfrmBaseGeral(parent)
{
    setObjectName(QStringLiteral("frmLeituraCapitulo"));
    setWindowTitle(QStringLiteral("Leitura Por Capítulo"));
    DefineAjuda(this, 0, QStringLiteral("leituracapitulo"));
    lbBaseTitulo()->setText(QStringLiteral("Leitura Por Capítulo"));
    setMinimumWidth(595);
    resize(820, 640);

    auto* l = new QVBoxLayout(pnlBackgroundBaseGeral());
    l->setContentsMargins(0, 0, 0, 0);
    m_leitor = new TLeitorPlano(pnlBackgroundBaseGeral());
    l->addWidget(m_leitor);

    m_cbLivro = new QComboBox;
    m_cbLivro->setObjectName(QStringLiteral("cbLivro"));
    m_cbLivro->setMaxVisibleItems(20);
    AplicaHint(m_cbLivro, QStringLiteral("Escolha o livro para leitura"));
    m_cbCapitulo = new QComboBox;
    m_cbCapitulo->setObjectName(QStringLiteral("cbCapitulo"));
    m_cbCapitulo->setMaxVisibleItems(20);
    AplicaHint(m_cbCapitulo, QStringLiteral("Escolha o capítulo para leitura"));
    m_leitor->adicionaEscolha(new QLabel(QStringLiteral("Livro:")));
    m_leitor->adicionaEscolha(m_cbLivro);
    m_leitor->adicionaEscolha(new QLabel(QStringLiteral("Capítulo:")));
    m_leitor->adicionaEscolha(m_cbCapitulo);
    auto* espaco = new QWidget;
    m_leitor->adicionaEscolha(espaco, 1);

    connect(m_cbLivro, &QComboBox::currentIndexChanged, this, &TfrmLeituraCapitulo::mudouLivro);
    connect(m_cbCapitulo, &QComboBox::currentIndexChanged, this, &TfrmLeituraCapitulo::mudouCapitulo);
    connect(m_leitor, &TLeitorPlano::anteriorPedido, this, &TfrmLeituraCapitulo::Anterior);
    connect(m_leitor, &TLeitorPlano::proximoPedido, this, &TfrmLeituraCapitulo::Proximo);
    connect(m_leitor, &TLeitorPlano::telaCheiaPedida, this, &TfrmLeituraCapitulo::TelaCheia);
    connect(m_leitor, &TLeitorPlano::informacoesPedidas, this, &TfrmLeituraCapitulo::Informacoes);
    connect(m_leitor, &TLeitorPlano::lidoMudou, this, &TfrmLeituraCapitulo::marcaCapitulo);
    connect(m_leitor, &TLeitorPlano::dataMudou, this, [this](const QDate& d) { marcaCapitulo(true, d); });

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &TfrmLeituraCapitulo::TelaCheia);
}

void TfrmLeituraCapitulo::mostraErro(const QString& erro)
{
    Mensagem(erro, QStringLiteral("Erro"), mbErro);
}

QString TfrmLeituraCapitulo::sigla() const
{
    const int i = m_cbLivro->currentIndex();
    return i >= 0 && i < m_siglas.size() ? m_siglas.at(i) : QString();
}

void TfrmLeituraCapitulo::CarregaPlano(int plano)
{
    m_plano = plano;
    const Resultado<std::optional<ResumoPlano>> cab = PlanoDoUsuario(plano, Estado().UsuarioAtual);
    if (!cab) return mostraErro(cab.erro());
    const QString descricao = cab->has_value() ? (*cab)->descricao : QString();
    setWindowTitle(descricao);
    lbBaseTitulo()->setText(descricao);
    const Resultado<> r =
        PreencheCombo(m_cbLivro, m_siglas, SQLLivros(FiltroTestamento::Ambos), QStringLiteral("nome"),
                      QStringLiteral("livro"), ValoresSQLLivros(FiltroTestamento::Ambos));
    if (!r) return mostraErro(r.erro());
    if (m_cbLivro->count() > 0) m_cbLivro->setCurrentIndex(0);
}

void TfrmLeituraCapitulo::mudouLivro()
{
    const QString s = sigla();
    if (s.isEmpty()) return;
    const Resultado<> r = PreencheCapitulos(m_cbCapitulo, s);
    if (!r) return mostraErro(r.erro());
    {
        const QSignalBlocker b(m_cbCapitulo);
        m_cbCapitulo->setCurrentIndex(0);
    }
    // Once, whether or not the position moved.
    mudouCapitulo();
}

void TfrmLeituraCapitulo::atualizaBotoes()
{
    const QString s = sigla();
    const QString c = m_cbCapitulo->currentText();
    m_leitor->btnAnterior()->setEnabled(!PrimeiroCapitulo(s, c));
    m_leitor->btnProximo()->setEnabled(!UltimoCapitulo(s, c));
}

void TfrmLeituraCapitulo::mudouCapitulo()
{
    const QString s = sigla();
    const QString texto = m_cbCapitulo->currentText();
    if (s.isEmpty() || texto.isEmpty()) return;
    const int capitulo = texto.toInt();
    const QString titulo = m_cbLivro->currentText() + QLatin1Char(' ') + texto;
    m_leitor->defineReferencia(s, m_cbLivro->currentText(), capitulo);
    Resultado<Capitulo> c = CarregaCapitulo(s, capitulo, Estado().UsuarioAtual);
    if (!c) mostraErro(c.erro());
    m_leitor->mostraCapitulo(c ? std::move(c->linhas) : QList<LinhaCapitulo>(), titulo);
    atualizaBotoes();
    const Resultado<MarcaCapitulo> marca = LeituraDoCapitulo(m_plano, Estado().UsuarioAtual, s, capitulo);
    if (!marca) return mostraErro(marca.erro());
    m_leitor->mostraMarca(marca->lido, marca->dataLeitura);
}

void TfrmLeituraCapitulo::Anterior()
{
    const int capitulo = m_cbCapitulo->currentIndex();
    const int livro = m_cbLivro->currentIndex();
    if (capitulo > 0) {
        m_cbCapitulo->setCurrentIndex(capitulo - 1);
    } else if (livro > 0) {
        m_cbLivro->setCurrentIndex(livro - 1);
        m_cbCapitulo->setCurrentIndex(m_cbCapitulo->count() - 1);
    }
}

void TfrmLeituraCapitulo::Proximo()
{
    const int capitulo = m_cbCapitulo->currentIndex();
    const int livro = m_cbLivro->currentIndex();
    if (capitulo >= 0 && capitulo < m_cbCapitulo->count() - 1)
        m_cbCapitulo->setCurrentIndex(capitulo + 1);
    else if (livro >= 0 && livro < m_cbLivro->count() - 1)
        m_cbLivro->setCurrentIndex(livro + 1);
}

void TfrmLeituraCapitulo::marcaCapitulo(bool lido, const QDate& data)
{
    const QString s = sigla();
    const int capitulo = m_cbCapitulo->currentText().toInt();
    if (s.isEmpty() || capitulo <= 0) return;
    const Resultado<> r = MarcaCapituloLido(m_plano, Estado().UsuarioAtual, s, capitulo, lido, data);
    if (r) return;
    mostraErro(r.erro());
    const Resultado<MarcaCapitulo> marca = LeituraDoCapitulo(m_plano, Estado().UsuarioAtual, s, capitulo);
    if (marca) m_leitor->mostraMarca(marca->lido, marca->dataLeitura);
}

void TfrmLeituraCapitulo::TelaCheia()
{
    PedidoTelaCheia p;
    if (!m_leitor->versiculoParaTelaCheia(p.versiculo, p.texto)) return;
    p.siglas = m_siglas;
    p.sigla = sigla();
    p.capitulo = m_cbCapitulo->currentText().toInt();
    p.referencia = m_leitor->titulo()->text() + QLatin1Char(':') + QString::number(p.versiculo);
    if (const AbridorTelaCheia& abre = AbridorDeTelaCheia()) abre(p);
}

void TfrmLeituraCapitulo::Informacoes()
{
    const Resultado<InfoLeitura> info = InfoPlanoPorCapitulo(m_plano, Estado().UsuarioAtual);
    if (!info) return mostraErro(info.erro());
    TfrmInfoLeitura janela(*info, this);
    ExecutaJanela(janela);
}

TfrmLeituraCapitulo* AbreLeituraCapitulo(int plano)
{
    FechaJanelaUnica(ReferenciaJanelaUnica<TfrmLeituraCapitulo>());
    TfrmLeituraCapitulo* janela = AbreJanelaUnica<TfrmLeituraCapitulo>();
    janela->CarregaPlano(plano);
    return janela;
}
