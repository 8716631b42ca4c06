/*
 * Builds a window where an origin and an optional destination place are typed or chosen, and
 * Localizar turns them into a page address: a local page for one place, or a route page made
 * through the map service for two. The page is handed to the user's browser, and the text area and
 * the two status-bar labels report what happened. The folder and the service come from the program
 * settings at construction and can be replaced through the header's setters before Localizar runs.
 */
#include "estudos/ui/frmmapas.h"

#include "base/estado.h"
#include "base/parametros.h"
#include "base/pastas.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBrowser>

TfrmMapas::TfrmMapas(QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmMapas"));
    setWindowTitle(QStringLiteral("Mapas e Rotas da Bíblia"));
    DefineAjuda(this, 0, QStringLiteral("mapas"));
    setMinimumSize(800, 600);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    m_pasta = PastaPrograma();
    // The service settings are copied into the window once here, so later changes to Parametros()
    // do not reach an open window.
    m_servico = {Parametros().enderecoMapas, Parametros().chaveMapas};

    auto* g = new QGridLayout(pnlFundo());
    g->setContentsMargins(10, 8, 10, 4);
    auto cidade = [this](const char* nome, const QString& dica) {
        auto* c = new QComboBox(pnlFundo());
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(true);
        // Names typed into the box are not added to its list.
        c->setInsertPolicy(QComboBox::NoInsert);
        AplicaHint(c, dica);
        // Enter in either box's text runs the same search as the button.
        connect(c->lineEdit(), &QLineEdit::returnPressed, this, &TfrmMapas::Localizar);
        return c;
    };
    m_cbbCidadeA = cidade("cbbCidadeA",
                          QStringLiteral("Digite ou escolha o nome de uma cidade para localizá-la no mapa"));
    m_cbbCidadeB =
        cidade("cbbCidadeB", QStringLiteral("Digite ou escolha o nome de uma cidade de destino para "
                                            "visualizar a rota"));
    m_btnLocalizar = new QPushButton(QStringLiteral("Localizar"), pnlFundo());
    m_btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    m_btnLocalizar->setAutoDefault(false);
    connect(m_btnLocalizar, &QPushButton::clicked, this, &TfrmMapas::Localizar);
    m_webBrowser = new QTextBrowser(pnlFundo());
    m_webBrowser->setObjectName(QStringLiteral("WebBrowser"));
    m_webBrowser->setOpenLinks(false);
    m_sbBrowser = new QStatusBar(pnlFundo());
    m_sbBrowser->setObjectName(QStringLiteral("sbBrowser"));
    m_sbBrowser->setSizeGripEnabled(false);
    m_painel1 = new QLabel(m_sbBrowser);
    m_painel2 = new QLabel(m_sbBrowser);
    m_painel2->setFixedWidth(200);
    m_sbBrowser->addWidget(m_painel1);
    m_sbBrowser->addWidget(m_painel2);

    g->addWidget(Rotulo(QStringLiteral("Cidade/Local de origem"), pnlFundo(), nullptr, m_cbbCidadeA), 0, 0);
    g->addWidget(Rotulo(QStringLiteral("Cidade/Local de destino"), pnlFundo(), nullptr, m_cbbCidadeB), 0, 1);
    g->addWidget(m_cbbCidadeA, 1, 0);
    g->addWidget(m_cbbCidadeB, 1, 1);
    g->addWidget(m_btnLocalizar, 1, 2);
    g->addWidget(m_webBrowser, 2, 0, 1, 3);
    g->addWidget(m_sbBrowser, 3, 0, 1, 3);
    g->setRowStretch(2, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    resize(800, 600);
    (void)RestauraTamanhoJanela(this); // no stored size: the one above
}

TfrmMapas::~TfrmMapas()
{
    (void)SalvaTamanhoJanela(this); // a failure only forgets the size
}

void TfrmMapas::resizeEvent(QResizeEvent* e)
{
    TfrmBaseModal::resizeEvent(e);
    // The left label takes the width left by the right label, fixed at 200, and a 100-pixel
    // margin. A status bar 800 wide gives 800 − 200 − 100 = 500. Below 300 the width is 0 rather
    // than negative.
    m_painel1->setFixedWidth(qMax(0, m_sbBrowser->width() - m_painel2->width() - 100));
}

void TfrmMapas::Localizar()
{
    const QString origem = m_cbbCidadeA->currentText().trimmed();
    const QString destino = m_cbbCidadeB->currentText().trimmed();
    // The origin is checked after trimming, so blanks alone count as empty. A destination without
    // an origin is refused too.
    if (origem.isEmpty()) {
        Mensagem(QStringLiteral("Você deve preencher o campo <b>Cidade/Local de origem</b>."),
                 QStringLiteral("Atenção !"), mbExclamacao);
        return;
    }
    m_painel1->setText(windowTitle());
    m_painel2->setText(QStringLiteral("Carregando..."));
    QUrl pagina;
    if (destino.isEmpty()) {
        // With one place only an address is computed, so there is no service call and no failure
        // path.
        pagina = EnderecoLocal(m_pasta, origem);
    } else {
        const Resultado<QUrl> r = EscrevePaginaRota(m_pasta, origem, destino, m_servico);
        // On failure the "Carregando..." label is cleared and nothing is opened.
        if (!r) {
            m_painel2->clear();
            Mensagem(r.erro(), QStringLiteral("Erro !"), mbErro);
            return;
        }
        pagina = *r;
    }
    // The page opens in the user's web browser.
    AbreExterno(pagina);
    m_webBrowser->setPlainText(QStringLiteral("A página foi aberta no navegador:\n") +
                               pagina.toString(QUrl::PrettyDecoded));
    m_painel1->setText(windowTitle());
    m_painel2->setText(QStringLiteral("Concluido"));
}
