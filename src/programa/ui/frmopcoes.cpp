/*
 * Builds and runs the system options dialog, where a list on the left switches a stack of three
 * pages (user, local, global), each built by its own monta method. preenche copies the stored
 * OpcoesSistema and the keyring state into the widgets, and opcoes reads the widgets back into a
 * new OpcoesSistema. salva checks the e-mail address, writes the options, then writes retyped
 * passwords to the keyring and the tray and backup-count settings separately, collecting their
 * failures as warnings. Stored passwords are never put into the boxes: a mask stands in for them,
 * and two dynamic properties on each password box carry its keyring key and whether the user typed
 * in it. AplicaModoBiblia puts the saved Bible display mode into effect on the windows.
 */
#include "programa/ui/frmopcoes.h"

#include "programa/config.h"
#include "programa/ui/frmprincipal.h"
#include "backup/backup.h"
#include "base/cofre.h"
#include "base/conversoes.h"
#include "base/cores.h"
#include "base/imagens.h"
#include "base/sistema.h"
#include "biblia/ui/frmbiblia.h"
#include "banco/configuracoes.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"
#include "kit/seletorcor.h"
#include "ferramentas/email.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// What a password box shows for a stored secret: never the secret itself.
const QString MascaraSenha = QStringLiteral("********");
// Dynamic property on each password box that marks whether it was edited. It is set only by
// textEdited, which fires on typing but not on setText. preenche and salva reset it to false.
// salva writes only the boxes where it is true, so an untouched mask is never stored as the
// password.
const char* const PropAlterada = "bt_senhaAlterada";
// Dynamic property holding the keyring key given to caixaSenha (SenhaMail or SenhaProxy). preenche
// reads the key back to load the secret, and salva reads it to store a new one.
const char* const PropChave = "bt_chaveCofre";

// Bold title over a description line in a rich-text label; both are HTML-escaped so a "<" or "&"
// in them shows literally instead of being read as markup.
QLabel* Cabecalho(const QString& titulo, const QString& descricao, QWidget* pai)
{
    auto* l = new QLabel(
        QStringLiteral("<b>%1</b><br>%2").arg(titulo.toHtmlEscaped(), descricao.toHtmlEscaped()), pai);
    l->setWordWrap(true);
    return l;
}

// Seletor, Marca and Caixa each create their widget under pai and name it from a Latin-1 C string,
// so the object names used elsewhere match the literals here.
TSeletorCor* Seletor(const char* nome, QWidget* pai)
{
    auto* s = new TSeletorCor(pai);
    s->setObjectName(QString::fromLatin1(nome));
    return s;
}

QCheckBox* Marca(const QString& texto, const char* nome, QWidget* pai)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

QLineEdit* Caixa(const char* nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// A new user's row may hold no list colours yet: the usual ones then.
int CorLinha(int cor, int padrao)
{
    // Zero means no colour was stored: CorLinha(0, 15066597) gives 15066597, while any nonzero
    // value, such as 255, is returned unchanged.
    return cor ? cor : padrao;
}

} // namespace

// Order matters: the three pages must exist before montaUsuario, montaLocal and montaGlobal fill
// them, and the widgets must exist before preenche. The row signal is connected before
// setCurrentRow(0), so selecting the first row also shows page 0.
TfrmOpcoes::TfrmOpcoes(QWidget* parent) : TfrmBaseSemTitulo(parent)
{
    setObjectName(QStringLiteral("frmOpcoes"));
    setWindowTitle(QStringLiteral("Configurações do Sistema"));
    DefineAjuda(this, 2700);
    resize(760, 560);

    QWidget* fundo = pnlBackgroundBaseGeral();
    auto* l = new QHBoxLayout(fundo);
    l->setContentsMargins(8, 8, 8, 8);
    m_gridOpcoes = new QListWidget(fundo);
    m_gridOpcoes->setObjectName(QStringLiteral("gridOpcoes"));
    AplicaHint(m_gridOpcoes, QStringLiteral("Escolha uma área de opções"));
    m_gridOpcoes->setIconSize(QSize(24, 24));
    m_gridOpcoes->setFixedWidth(170);
    // The list rows and the stacked pages are added in the same order, so row index equals page
    // index. The currentRowChanged connection and salva's jump to index 2 (global) both rely on
    // this.
    for (const QString& t : {QStringLiteral("Opções de Usuário"), QStringLiteral("Opções Locais"),
                             QStringLiteral("Opções Globais")})
        m_gridOpcoes->addItem(
            new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogDetailedView), t));
    l->addWidget(m_gridOpcoes);
    m_paginas = new QStackedWidget(fundo);
    m_paginas->setObjectName(QStringLiteral("pgOpcoes"));
    l->addWidget(m_paginas, 1);
    for (int i = 0; i < 3; ++i)
        m_paginas->addWidget(new QWidget(m_paginas));
    montaUsuario(m_paginas->widget(0));
    montaLocal(m_paginas->widget(1));
    montaGlobal(m_paginas->widget(2));
    connect(m_gridOpcoes, &QListWidget::currentRowChanged, m_paginas, &QStackedWidget::setCurrentIndex);

    auto* btnSalvar = new QPushButton(QStringLiteral("&Salvar"));
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    AplicaHint(btnSalvar, QStringLiteral("Clique para salvar as configurações feitas"));
    adicionaBotao(btnSalvar);
    // The dialog closes only when salva returns true. An invalid address or a failed write keeps
    // it open with everything the user typed.
    connect(btnSalvar, &QPushButton::clicked, this, [this] {
        if (salva()) Fecha();
    });

    preenche();
    m_gridOpcoes->setCurrentRow(0);
}

void TfrmOpcoes::montaUsuario(QWidget* pagina)
{
    auto* l = new QVBoxLayout(pagina);
    l->addWidget(Cabecalho(QStringLiteral("Opções de Usuário"),
                           QStringLiteral("Personaliza opções do programa para o usuário logado"), pagina));

    auto* linhaFonte = new QHBoxLayout;
    linhaFonte->addWidget(new QLabel(QStringLiteral("Escolher estilo e fonte para"), pagina));
    m_cbFonte = new QComboBox(pagina);
    m_cbFonte->setObjectName(QStringLiteral("cbFonte"));
    AplicaHint(m_cbFonte, QStringLiteral("Selecione a fonte que deseja configurar"));
    // The order of these entries must follow FonteOpcoes, because escolheFonte turns currentIndex
    // into a FonteOpcoes value and also indexes m_fontes with it.
    m_cbFonte->addItems({QStringLiteral("Versículos da Bíblia"), QStringLiteral("Devocionais"),
                         QStringLiteral("Estudos"), QStringLiteral("Busca  Automatica"),
                         QStringLiteral("Versiculos em Tela Cheia"),
                         QStringLiteral("Referencias em Tela Cheia")});
    linhaFonte->addWidget(m_cbFonte, 1);
    auto* btnFonte = new QPushButton(QStringLiteral("&Fonte"), pagina);
    btnFonte->setObjectName(QStringLiteral("btnFonte"));
    AplicaHint(btnFonte, QStringLiteral("Clique para configurar a fonte do item selecionado"));
    connect(btnFonte, &QPushButton::clicked, this, &TfrmOpcoes::escolheFonte);
    linhaFonte->addWidget(btnFonte);
    l->addLayout(linhaFonte);

    auto* gbCores = new QGroupBox(QStringLiteral("Outras Cores"), pagina);
    auto* fc = new QFormLayout(gbCores);
    m_cbCorSelecao = Seletor("cbCorSelecao", gbCores);
    m_cbCorFundoBiblia = Seletor("cbCorFundoBiblia", gbCores);
    m_cbCorDevocionais = Seletor("cbCorDevocionais", gbCores);
    m_cbCorAnotacoes = Seletor("cbCorAnotacoes", gbCores);
    m_cbCorReferencia = Seletor("cbCorReferencia", gbCores);
    fc->addRow(QStringLiteral("Seleção de Versículos"), m_cbCorSelecao);
    fc->addRow(QStringLiteral("Fundo da Bíblia"), m_cbCorFundoBiblia);
    fc->addRow(QStringLiteral("Estudos/Devocionais"), m_cbCorDevocionais);
    fc->addRow(QStringLiteral("Anotações"), m_cbCorAnotacoes);
    fc->addRow(QStringLiteral("Referências"), m_cbCorReferencia);
    l->addWidget(gbCores);

    auto* gbShow = new QGroupBox(QStringLiteral("Ao mostrar versículos em tela cheia"), pagina);
    auto* fs = new QFormLayout(gbShow);
    m_cbCorTelaCheia = Seletor("cbCorTelaCheia", gbShow);
    fs->addRow(QStringLiteral("Usar cor de fundo"), m_cbCorTelaCheia);
    auto* linhaImagem = new QHBoxLayout;
    m_edtImagem = Caixa("edtImagem", gbShow);
    m_edtImagem->setReadOnly(true); // only an existing file chosen with the button is taken
    auto* btnImagem = new QToolButton(gbShow);
    btnImagem->setObjectName(QStringLiteral("btnImagem"));
    btnImagem->setText(QStringLiteral("…"));
    AplicaHint(btnImagem, QStringLiteral("Clique para escolher a imagem de fundo"));
    connect(btnImagem, &QToolButton::clicked, this, &TfrmOpcoes::escolheImagem);
    linhaImagem->addWidget(m_edtImagem, 1);
    linhaImagem->addWidget(btnImagem);
    fs->addRow(QStringLiteral("Usar imagem de fundo"), linhaImagem);
    // Index 0 or 1 is stored directly as monitorPadrao; preenche clamps the stored value back into
    // this range.
    m_cbMonitor = new QComboBox(gbShow);
    m_cbMonitor->setObjectName(QStringLiteral("cbMonitor"));
    m_cbMonitor->addItems({QStringLiteral("Monitor Primário"), QStringLiteral("Monitor Secundário")});
    fs->addRow(QStringLiteral("Exibir em"), m_cbMonitor);
    l->addWidget(gbShow);

    auto* gbZebra = new QGroupBox(QStringLiteral("Ao \"zebrar\" listas, usar as seguintes cores"), pagina);
    auto* fz = new QHBoxLayout(gbZebra);
    m_cbCorLinha1 = Seletor("cbCorLinha1", gbZebra);
    m_cbCorLinha2 = Seletor("cbCorLinha2", gbZebra);
    fz->addWidget(new QLabel(QStringLiteral("Cor 1"), gbZebra));
    fz->addWidget(m_cbCorLinha1, 1);
    fz->addWidget(new QLabel(QStringLiteral("Cor 2"), gbZebra));
    fz->addWidget(m_cbCorLinha2, 1);
    l->addWidget(gbZebra);

    auto* linhaTipo = new QHBoxLayout;
    linhaTipo->addWidget(new QLabel(QStringLiteral("Modo de exibição da Bíblia"), pagina));
    m_cbTipoBiblia = new QComboBox(pagina);
    m_cbTipoBiblia->setObjectName(QStringLiteral("cbTipoBiblia"));
    // Index 0 stands for "F" and index 1 for "P"; preenche and opcoes translate between them.
    m_cbTipoBiblia->addItems(
        {QStringLiteral("Tela flutuante"), QStringLiteral("Lado esquerdo da tela principal")});
    linhaTipo->addWidget(m_cbTipoBiblia, 1);
    l->addLayout(linhaTipo);
    l->addStretch();
}

void TfrmOpcoes::montaLocal(QWidget* pagina)
{
    auto* l = new QVBoxLayout(pagina);
    l->addWidget(Cabecalho(
        QStringLiteral("Opções Locais"),
        QStringLiteral("Altera as opções localmente (válidas somente para este computador)"), pagina));
    auto* gb = new QGroupBox(QStringLiteral("Opções"), pagina);
    auto* v = new QVBoxLayout(gb);
    m_ckMostrarMonitor = Marca(QStringLiteral("Mostrar ícone da Bíblia Tessar na área de notificação"),
                               "ckMostrarMonitor", gb);
    m_ckPedirBackup = Marca(QStringLiteral("Pedir backup ao sair da Bíblia Tessar"), "ckPedirBackup", gb);
    m_ckPedirSenha =
        Marca(QStringLiteral("Pedir usuário e senha de acesso ao abrir a Bíblia Tessar"), "ckPedirSenha", gb);
    m_ckUsaBotaoEditar =
        Marca(QStringLiteral("Usa botão \"Editar\" nas telas de cadastro"), "ckUsaBotaoEditar", gb);
    for (QCheckBox* c : {m_ckMostrarMonitor, m_ckPedirBackup, m_ckPedirSenha, m_ckUsaBotaoEditar})
        v->addWidget(c);
    auto* linhaBackups = new QHBoxLayout;
    auto* lbBackups = new QLabel(QStringLiteral("Backups automáticos mantidos em cada pasta:"), gb);
    m_spnBackupsAutomaticos = new QSpinBox(gb);
    m_spnBackupsAutomaticos->setObjectName(QStringLiteral("spnBackupsAutomaticos"));
    // The spin box cannot go below 1. A stored value of 0 or less is shown as
    // BackupsAutomaticosPadrao instead.
    m_spnBackupsAutomaticos->setRange(1, 999);
    m_spnBackupsAutomaticos->setToolTip(QStringLiteral(
        "Os backups feitos ao sair, antes de uma restauração ou agendados além deste número são "
        "apagados, os mais antigos primeiro. Os feitos por você nunca são apagados."));
    lbBackups->setBuddy(m_spnBackupsAutomaticos);
    linhaBackups->addWidget(lbBackups);
    linhaBackups->addWidget(m_spnBackupsAutomaticos);
    linhaBackups->addStretch();
    v->addLayout(linhaBackups);
    l->addWidget(gb);
    l->addStretch();
}

// Builds a password box that hides its text and remembers its keyring key. The connection uses
// textEdited, not textChanged, so the mask set by preenche does not count as an edit. The lambda's
// context is the box itself, so the connection ends when the box is destroyed.
QLineEdit* TfrmOpcoes::caixaSenha(QWidget* pai, const char* nome, const QString& chave)
{
    QLineEdit* e = Caixa(nome, pai);
    e->setEchoMode(QLineEdit::Password);
    e->setProperty(PropChave, chave);
    connect(e, &QLineEdit::textEdited, e, [e] { e->setProperty(PropAlterada, true); });
    return e;
}

void TfrmOpcoes::montaGlobal(QWidget* pagina)
{
    auto* l = new QVBoxLayout(pagina);
    l->addWidget(Cabecalho(
        QStringLiteral("Opções Globais de E-mail e Conexão"),
        QStringLiteral("Altera as configurações de envio de e-mail e de conexão do programa com a Internet"),
        pagina));

    auto* gbMail = new QGroupBox(QStringLiteral("Opções de E-mail"), pagina);
    auto* fm = new QGridLayout(gbMail);
    m_edtMailEmail = Caixa("edtMailEmail", gbMail);
    m_edtMailSMTP = Caixa("edtMailSMTP", gbMail);
    m_edtMailPorta = Caixa("edtMailPorta", gbMail);
    m_ckMailAutenticacao =
        Marca(QStringLiteral("Meu servidor requer autenticação"), "ckMailAutenticacao", gbMail);
    m_edtMailUser = Caixa("edtMailUser", gbMail);
    m_edtMailSenha = caixaSenha(gbMail, "edtMailSenha", SenhaMail);
    m_lbMailUser = new QLabel(QStringLiteral("Usuário"), gbMail);
    m_lbMailSenha = new QLabel(QStringLiteral("Senha"), gbMail);
    m_lbMailEmailInvalido = new QLabel(gbMail);
    m_lbMailEmailInvalido->setObjectName(QStringLiteral("lbMailEmailInvalido"));
    // The label's text is built from the address the user typed; plain-text format keeps any
    // markup in that address from being rendered.
    m_lbMailEmailInvalido->setTextFormat(Qt::PlainText);
    m_lbMailEmailInvalido->setWordWrap(true);
    m_lbMailEmailInvalido->setStyleSheet(QStringLiteral("color: #a00000"));
    m_lbMailEmailInvalido->setVisible(false);
    m_ckMailPermiteSemTLS =
        Marca(QStringLiteral("Permitir usuário e senha sem conexão segura (TLS) – só para "
                             "um servidor local"),
              "ckMailPermiteSemTLS", gbMail);
    m_ckMailPermiteSemTLS->setToolTip(
        QStringLiteral("Sem TLS, o usuário e a senha trafegam sem criptografia e podem ser lidos na rede"));
    // Row 1 is reserved for the invalid-address warning, directly under the address box and
    // spanning the same three columns.
    fm->addWidget(new QLabel(QStringLiteral("Endereço de e-mail"), gbMail), 0, 0);
    fm->addWidget(m_edtMailEmail, 0, 1, 1, 3);
    fm->addWidget(m_lbMailEmailInvalido, 1, 1, 1, 3);
    fm->addWidget(new QLabel(QStringLiteral("Servidor de mensagens (SMTP)"), gbMail), 2, 0);
    fm->addWidget(m_edtMailSMTP, 2, 1);
    fm->addWidget(new QLabel(QStringLiteral("Porta"), gbMail), 2, 2);
    fm->addWidget(m_edtMailPorta, 2, 3);
    fm->addWidget(m_ckMailAutenticacao, 3, 0, 1, 4);
    fm->addWidget(m_lbMailUser, 4, 0);
    fm->addWidget(m_edtMailUser, 4, 1);
    fm->addWidget(m_lbMailSenha, 4, 2);
    fm->addWidget(m_edtMailSenha, 4, 3);
    fm->addWidget(m_ckMailPermiteSemTLS, 5, 0, 1, 4);
    m_edtMailPorta->setMaximumWidth(80);
    l->addWidget(gbMail);

    auto* gbProxy = new QGroupBox(QStringLiteral("Proxy"), pagina);
    auto* fp = new QGridLayout(gbProxy);
    m_ckProxyAtivo =
        Marca(QStringLiteral("Usar servidor proxy para conectar-se à internet"), "ckProxyAtivo", gbProxy);
    m_edtProxyHTTP = Caixa("edtProxyHTTP", gbProxy);
    m_edtProxyPorta = Caixa("edtProxyPorta", gbProxy);
    m_edtProxyUser = Caixa("edtProxyUser", gbProxy);
    m_edtProxySenha = caixaSenha(gbProxy, "edtProxySenha", SenhaProxy);
    m_edtProxyPorta->setMaximumWidth(80);
    for (const QString& t : {QStringLiteral("Endereço HTTP"), QStringLiteral("Porta"),
                             QStringLiteral("Usuário"), QStringLiteral("Senha")})
        m_rotulosProxy << new QLabel(t, gbProxy);
    fp->addWidget(m_ckProxyAtivo, 0, 0, 1, 4);
    fp->addWidget(m_rotulosProxy[0], 1, 0);
    fp->addWidget(m_edtProxyHTTP, 1, 1);
    fp->addWidget(m_rotulosProxy[1], 1, 2);
    fp->addWidget(m_edtProxyPorta, 1, 3);
    fp->addWidget(m_rotulosProxy[2], 2, 0);
    fp->addWidget(m_edtProxyUser, 2, 1);
    fp->addWidget(m_rotulosProxy[3], 2, 2);
    fp->addWidget(m_edtProxySenha, 2, 3);
    l->addWidget(gbProxy);

    auto* gbRelatorios = new QGroupBox(QStringLiteral("Relatórios"), pagina);
    auto* fr = new QHBoxLayout(gbRelatorios);
    m_edtLogo = Caixa("edtLogo", gbRelatorios);
    m_edtLogo->setReadOnly(true); // only an image file chosen with the button is taken
    auto* btnLogo = new QToolButton(gbRelatorios);
    btnLogo->setObjectName(QStringLiteral("btnLogo"));
    btnLogo->setText(QStringLiteral("…"));
    AplicaHint(btnLogo, QStringLiteral("Clique para escolher a imagem do logotipo"));
    connect(btnLogo, &QToolButton::clicked, this, &TfrmOpcoes::escolheLogo);
    auto* btnSemLogo = new QToolButton(gbRelatorios);
    btnSemLogo->setObjectName(QStringLiteral("btnSemLogo"));
    btnSemLogo->setText(QStringLiteral("Sem logotipo"));
    AplicaHint(btnSemLogo, QStringLiteral("Clique para não mostrar logotipo nos relatórios"));
    // Clearing the box is how "no logo" is stored: opcoes then saves an empty pathLogo.
    connect(btnSemLogo, &QToolButton::clicked, m_edtLogo, &QLineEdit::clear);
    fr->addWidget(new QLabel(QStringLiteral("Logotipo dos relatórios"), gbRelatorios));
    fr->addWidget(m_edtLogo, 1);
    fr->addWidget(btnLogo);
    fr->addWidget(btnSemLogo);
    l->addWidget(gbRelatorios);

    // This warning stays visible only when preenche finds no keyring.
    m_lbCofre = new QLabel(TextoSemCofre, pagina);
    m_lbCofre->setObjectName(QStringLiteral("lbCofre"));
    m_lbCofre->setWordWrap(true);
    m_lbCofre->setStyleSheet(QStringLiteral("color: #a00000"));
    l->addWidget(m_lbCofre);
    l->addStretch();

    // toggled also fires on setChecked from preenche, which is harmless because preenche calls
    // atualizaHabilitados again at its end. textChanged makes an invalid stored address show its
    // warning as soon as the dialog opens. The TLS box uses clicked, so the confirmation appears
    // only when the user clicks it, not when preenche sets it.
    connect(m_ckMailAutenticacao, &QCheckBox::toggled, this, &TfrmOpcoes::atualizaHabilitados);
    connect(m_edtMailEmail, &QLineEdit::textChanged, this, &TfrmOpcoes::confereEndereco);
    connect(m_ckMailPermiteSemTLS, &QCheckBox::clicked, this, &TfrmOpcoes::permiteSemTLS);
    connect(m_ckProxyAtivo, &QCheckBox::toggled, this, &TfrmOpcoes::atualizaHabilitados);
}

void TfrmOpcoes::preenche()
{
    // One snapshot of the stored options. The fonts are copied into m_fontes so escolheFonte can
    // edit them here; they are written only when salva runs.
    const OpcoesSistema o = LeOpcoesSistema();
    m_fontes = o.fontes;
    m_cbCorTelaCheia->defineCor(o.corTelaShow);
    m_cbCorSelecao->defineCor(o.corSelecaoVersiculo);
    m_cbCorFundoBiblia->defineCor(o.corFundoBiblia);
    m_cbCorDevocionais->defineCor(o.corFundoDevocionais);
    m_cbCorReferencia->defineCor(o.corFundoReferencias);
    m_cbCorAnotacoes->defineCor(o.corFundoAnotacoes);
    m_cbCorLinha1->defineCor(CorLinha(o.corLinha1, 15066597));
    m_cbCorLinha2->defineCor(CorLinha(o.corLinha2, 16777215));
    // A picture that is gone reads as none, and saving then clears it.
    m_edtImagem->setText(QFileInfo(o.imagemShow).isFile() ? o.imagemShow : QString());
    // qBound clamps bad stored values: 5 shows as index 1 and -1 as index 0.
    m_cbMonitor->setCurrentIndex(qBound(0, o.monitorPadrao, 1));
    // Any stored text other than "F" shows as index 1, so saving writes it back as "P".
    m_cbTipoBiblia->setCurrentIndex(o.tipoBiblia == QLatin1String("F") ? 0 : 1);
    m_ckPedirSenha->setChecked(o.pedirSenha);
    m_ckMostrarMonitor->setChecked(o.mostrarIconeMonitor);
    m_ckPedirBackup->setChecked(o.pedirBackup);
    m_ckUsaBotaoEditar->setChecked(o.usaBotaoEditar);
    // The backup count is read from Config separately, outside OpcoesSistema.
    const int backups = Config().inteiro(Configuracao::BackupsAutomaticos);
    m_spnBackupsAutomaticos->setValue(backups > 0 ? backups : BackupsAutomaticosPadrao);
    m_edtMailEmail->setText(o.mailEmail);
    m_edtMailSMTP->setText(o.mailSMTP);
    m_edtMailPorta->setText(o.mailPorta);
    m_ckMailAutenticacao->setChecked(o.mailAutenticacao);
    m_edtMailUser->setText(o.mailUser);
    m_ckMailPermiteSemTLS->setChecked(o.mailPermiteSemTLS);
    m_ckProxyAtivo->setChecked(o.proxyAtivo);
    m_edtProxyHTTP->setText(o.proxyHTTP);
    m_edtProxyPorta->setText(o.proxyPorta);
    m_edtProxyUser->setText(o.proxyUser);
    m_edtLogo->setText(o.pathLogo);

    // The secrets stay in the keyring: a stored one shows as a mask and is kept unless retyped.
    m_cofreDisponivel = Cofre().disponivel();
    // Without a keyring the label is shown and no read is tried at all.
    m_lbCofre->setVisible(!m_cofreDisponivel);
    for (QLineEdit* e : {m_edtMailSenha, m_edtProxySenha}) {
        e->setProperty(PropAlterada, false);
        const Resultado<QString> s =
            m_cofreDisponivel ? Cofre().le(e->property(PropChave).toString()) : Resultado<QString>(QString());
        // The mask appears only when the read succeeded and returned a non-empty secret. A failed
        // read, an empty secret or no keyring leaves the box empty.
        e->setText(s && !s->isEmpty() ? MascaraSenha : QString());
    }
    // Runs after every check box has been set, so the enabled states match the loaded values.
    atualizaHabilitados();
}

// The enabled state of each widget follows its check box. The keyring check comes last so it
// overrides the authentication and proxy settings for both password boxes.
void TfrmOpcoes::atualizaHabilitados()
{
    const bool autenticacao = m_ckMailAutenticacao->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_edtMailUser, m_lbMailUser, m_edtMailSenha,
                                                      m_lbMailSenha, m_ckMailPermiteSemTLS})
        w->setEnabled(autenticacao);
    const bool proxy = m_ckProxyAtivo->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_edtProxyHTTP, m_edtProxyPorta, m_edtProxyUser, m_edtProxySenha})
        w->setEnabled(proxy);
    for (QLabel* r : m_rotulosProxy)
        r->setEnabled(proxy);
    // Without a keyring there is nowhere safe to keep a password.
    if (!m_cofreDisponivel) {
        m_edtMailSenha->setEnabled(false);
        m_edtProxySenha->setEnabled(false);
    }
}

void TfrmOpcoes::confereEndereco()
{
    const QString e = m_edtMailEmail->text();
    // Blank or whitespace-only text counts as "no address" and shows no warning. salva applies the
    // same rule before it saves.
    const bool ruim = !e.trimmed().isEmpty() && !EnderecoEmailValido(e);
    m_lbMailEmailInvalido->setText(ruim ? TextoEnderecoInvalido(e) : QString());
    m_lbMailEmailInvalido->setVisible(ruim);
}

void TfrmOpcoes::permiteSemTLS(bool marcado)
{
    // Only checking the box asks for confirmation; unchecking it is accepted at once.
    if (!marcado) return;
    const int r = Mensagem(
        QStringLiteral(
            "Sem conexão segura (TLS), o usuário e a senha do e-mail trafegam <b>sem "
            "criptografia</b>: qualquer um na rede entre este computador e o servidor pode lê-los.\n\n"
            "Use esta opção somente para um servidor de e-mail local que não oferece TLS.\n\n"
            "Deseja permitir o envio sem conexão segura?"),
        QStringLiteral("Atenção !"), mbSimNao | mbExclamacao | mbSegundoBotao);
    // Any answer other than yes, including closing the message, unchecks the box. setChecked does
    // not emit clicked, so this does not run again.
    if (r != mrSim) m_ckMailPermiteSemTLS->setChecked(false);
}

// Rebuilds the options from the widgets alone. The passwords are not part of the result: salva
// handles them through the keyring.
OpcoesSistema TfrmOpcoes::opcoes() const
{
    OpcoesSistema o;
    o.corTelaShow = m_cbCorTelaCheia->cor();
    o.corSelecaoVersiculo = m_cbCorSelecao->cor();
    o.corFundoBiblia = m_cbCorFundoBiblia->cor();
    o.corFundoDevocionais = m_cbCorDevocionais->cor();
    o.corFundoAnotacoes = m_cbCorAnotacoes->cor();
    o.corFundoReferencias = m_cbCorReferencia->cor();
    o.corLinha1 = m_cbCorLinha1->cor();
    o.corLinha2 = m_cbCorLinha2->cor();
    o.imagemShow = m_edtImagem->text();
    // Reverse of the mapping in preenche: index 0 becomes "F", anything else becomes "P".
    o.tipoBiblia = m_cbTipoBiblia->currentIndex() == 0 ? QStringLiteral("F") : QStringLiteral("P");
    o.monitorPadrao = m_cbMonitor->currentIndex();
    o.fontes = m_fontes;
    o.pedirSenha = m_ckPedirSenha->isChecked();
    o.mostrarIconeMonitor = m_ckMostrarMonitor->isChecked();
    o.pedirBackup = m_ckPedirBackup->isChecked();
    o.usaBotaoEditar = m_ckUsaBotaoEditar->isChecked();
    o.mailEmail = m_edtMailEmail->text();
    o.mailSMTP = m_edtMailSMTP->text();
    o.mailPorta = m_edtMailPorta->text();
    o.mailAutenticacao = m_ckMailAutenticacao->isChecked();
    o.mailUser = m_edtMailUser->text();
    o.mailPermiteSemTLS = m_ckMailPermiteSemTLS->isChecked();
    o.proxyAtivo = m_ckProxyAtivo->isChecked();
    o.proxyHTTP = m_edtProxyHTTP->text();
    o.proxyPorta = m_edtProxyPorta->text();
    o.proxyUser = m_edtProxyUser->text();
    o.pathLogo = m_edtLogo->text();
    return o;
}

void TfrmOpcoes::escolheFonte()
{
    const int i = m_cbFonte->currentIndex();
    // Guards against -1 from an empty combo and any index past QtdFontesOpcoes before converting
    // to FonteOpcoes.
    if (i < 0 || i >= QtdFontesOpcoes) return;
    const auto f = FonteOpcoes(i);
    // The window colour is the fallback background, and only BuscaAutomatica keeps it.
    int fundo = QColorParaCor(palette().color(QPalette::Window)); // automatic search: no colour of its own
    switch (f) {
    case FonteOpcoes::Biblia:
        fundo = m_cbCorFundoBiblia->cor();
        break;
    case FonteOpcoes::Devocionais:
    case FonteOpcoes::Estudos:
        fundo = m_cbCorDevocionais->cor();
        break;
    case FonteOpcoes::VersiculoShow:
    case FonteOpcoes::ReferenciaShow:
        fundo = m_cbCorTelaCheia->cor();
        break;
    case FonteOpcoes::BuscaAutomatica:
        break;
    }
    // Only the full-screen fonts receive the current background image path; the others get an
    // empty string.
    const bool telaCheia = FonteDeTelaCheia(f);
    const std::optional<QStringList> escolhida =
        EscolheFonte(this, m_fontes[i], fundo, telaCheia, telaCheia ? m_edtImagem->text() : QString());
    // An empty optional, from a cancelled choice, keeps the previous font.
    if (escolhida) m_fontes[i] = *escolhida;
}

void TfrmOpcoes::escolheImagem()
{
    const QString atual = m_edtImagem->text();
    // The dialog opens in the folder of the current image, or in the default location when the box
    // is empty.
    const QString arquivo = EscolheArquivoAbrir(
        this, QStringLiteral("Abrir"), atual.isEmpty() ? QString() : QFileInfo(atual).absolutePath(),
        QStringLiteral("Arquivos de Imagem (*.png *.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf)"));
    // A cancelled dialog returns an empty string and leaves the box as it was. Only a path to an
    // existing file is taken.
    if (!arquivo.isEmpty() && QFileInfo(arquivo).isFile()) m_edtImagem->setText(arquivo);
}

void TfrmOpcoes::escolheLogo()
{
    const QString atual = m_edtLogo->text();
    const QString arquivo = EscolheArquivoAbrir(
        this, QStringLiteral("Abrir"), atual.isEmpty() ? QString() : QFileInfo(atual).absolutePath(),
        QStringLiteral("Arquivos de Imagem (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (arquivo.isEmpty()) return;
    // Checked now, not when a report is generated: a file that is no picture is said at once.
    if (CarregaImagemArquivo(arquivo).valorOu(QImage()).isNull()) {
        Mensagem(QStringLiteral("O arquivo <b>%1</b> não é uma imagem que o programa consiga ler.")
                     .arg(QFileInfo(arquivo).fileName().toHtmlEscaped()),
                 QStringLiteral("Atenção !"), mbOk | mbExclamacao);
        return;
    }
    m_edtLogo->setText(arquivo);
}

// Steps run in order: check the address, write all options, show normalised ports, store retyped
// passwords, then the tray and backup settings, apply the Bible mode, and finally report warnings.
// Only the first two steps can abort the save.
bool TfrmOpcoes::salva()
{
    const OpcoesSistema o = opcoes();
    // The previous mode and tray flag are read before GravaOpcoesSistema, so they hold the values
    // from before this save. The mode is normalised to "F" or "P" just as opcoes does, so the
    // later comparison is between like values.
    const QString tipoAnterior = Config().texto(Configuracao::TipoBiblia) == QLatin1String("F")
                                     ? QStringLiteral("F")
                                     : QStringLiteral("P");
    const bool trayAntes = Config().logico(Configuracao::MostrarIconeMonitor);
    // Switches both the stack and the list to the global page so the user sees the bad field.
    // Returning false leaves the dialog open.
    if (!o.mailEmail.trimmed().isEmpty() && !EnderecoEmailValido(o.mailEmail)) {
        m_paginas->setCurrentIndex(2);
        m_gridOpcoes->setCurrentRow(2);
        Mensagem(TextoEnderecoInvalido(o.mailEmail) +
                     QStringLiteral("\nCorrija o <b>Endereço de e-mail</b>; nada foi salvo."),
                 QStringLiteral("Atenção !"), mbOk | mbExclamacao);
        m_edtMailEmail->setFocus();
        return false;
    }

    // A failure here returns before any keyring, tray or backup write happens.
    if (const Resultado<> r = GravaOpcoesSistema(o); !r) {
        Mensagem(QStringLiteral("Não foi possível salvar as configurações; nada foi alterado.\n") + r.erro(),
                 QStringLiteral("Erro"), mbOk | mbErro);
        return false;
    }
    m_edtMailPorta->setText(NormalizaPorta(o.mailPorta));
    m_edtProxyPorta->setText(NormalizaPorta(o.proxyPorta));

    QStringList avisos;
    for (QLineEdit* e : {m_edtMailSenha, m_edtProxySenha}) {
        // Boxes the user did not type in are skipped, so their mask is never written to the
        // keyring.
        if (!e->property(PropAlterada).toBool()) continue;
        if (const Resultado<> r = Cofre().grava(e->property(PropChave).toString(), e->text()); !r)
            avisos << r.erro();
        e->setProperty(PropAlterada, false);
    }

    // The tray setting is written only when it changed, as the lower-cased text form of the
    // boolean.
    if (o.mostrarIconeMonitor != trayAntes) {
        if (const Resultado<> r = GravaConfig(ChaveShowTray, BoolParaTexto(o.mostrarIconeMonitor).toLower());
            !r)
            avisos << r.erro();
        // The program's own icon follows the setting (BandejaPrograma listens to it).
    }
    const int backupsAntes = Config().inteiro(Configuracao::BackupsAutomaticos);
    // The comparison uses the same defaulted value preenche showed. For example, with 0 stored and
    // the default shown, leaving the spin box untouched writes nothing.
    if (m_spnBackupsAutomaticos->value() != (backupsAntes > 0 ? backupsAntes : BackupsAutomaticosPadrao)) {
        // Its column is newer than some databases: stored on its own, which adds it when missing.
        if (const Resultado<> r =
                GravaConfiguracao(Configuracao::BackupsAutomaticos, m_spnBackupsAutomaticos->value());
            !r)
            avisos << r.erro();
    }

    // AplicaModoBiblia reads the mode from Config, so it must run after GravaOpcoesSistema. When
    // the mode is unchanged, only the main window reapplies the personal settings.
    if (o.tipoBiblia != tipoAnterior)
        AplicaModoBiblia();
    else if (TfrmPrincipal* p = frmPrincipal())
        p->AplicaConfigPessoal(); // the list colours

    // Warnings come after everything else has been tried. Duplicates are dropped, since both
    // password boxes can fail with the same error. The save still returns true because the options
    // themselves were stored.
    if (!avisos.isEmpty()) {
        avisos.removeDuplicates();
        Mensagem(QStringLiteral("As configurações foram salvas, mas:\n") + avisos.join(QLatin1Char('\n')),
                 QStringLiteral("Atenção !"), mbOk | mbExclamacao);
    }
    return true;
}

// In the "P" mode the floating Bible window instance is deleted before the main window adapts to
// the mode. In the "F" mode the floating window is shown only after the main window has adapted.
void AplicaModoBiblia()
{
    const bool separada = Config().texto(Configuracao::TipoBiblia) == QLatin1String("F");
    if (!separada) delete TfrmBiblia::Instancia(false);
    if (TfrmPrincipal* p = frmPrincipal()) p->AplicaModoBiblia();
    if (separada) MostraJanelaBiblia();
}
