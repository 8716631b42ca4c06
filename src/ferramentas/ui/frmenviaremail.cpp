/*
 * A dialog that composes and sends an e-mail. Recipients, subject, body and attached files come
 * from the form; sender, server, port, login choice and password come from the settings and the
 * keyring. The sending runs in a TarefaEmail on its own thread. While it runs, habilita(false)
 * locks the form and shows progress and a cancel button. The task's terminou signal leads to
 * terminou(), which releases the task, unlocks the form and reports the outcome. Closing the
 * dialog mid-send becomes a cancel, and the actual close waits until the task finishes;
 * envioTerminado tells the caller whether the message went out.
 */
#include "ferramentas/ui/frmenviaremail.h"

#include "base/cofre.h"
#include "base/configuracoes.h"
#include "base/cores.h"
#include "base/estado.h"
#include "ferramentas/email.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/frmajuda.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString Atencao = QStringLiteral("Atenção !");
// Appended to each message about a missing or wrong setting.
const QString FimConfiguracao =
    QStringLiteral("Utilize a tela de <b>Configurações do Sistema</b> para definir esta informação.");
} // namespace

TfrmEnviarEmail::TfrmEnviarEmail(QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmEnviarEmail"));
    setWindowTitle(QStringLiteral("Enviar E-mail"));
    DefineAjuda(this, 0, QStringLiteral("enviaremail"));
    setMinimumSize(465, 465);
    resize(560, 500);
    setSizeGripEnabled(true);

    auto* layout = new QGridLayout(pnlFundo());
    m_edtPara = new QLineEdit(pnlFundo());
    m_edtPara->setObjectName(QStringLiteral("edtPara"));
    m_edtPara->setToolTip(
        QStringLiteral("Digite o e-mail dos destinatários separados por \";\" (ponto e vírgula)"));
    m_lbParaInvalido = new QLabel(pnlFundo());
    m_lbParaInvalido->setObjectName(QStringLiteral("lbParaInvalido"));
    // Plain text, so an address holding markup characters is shown literally.
    m_lbParaInvalido->setTextFormat(Qt::PlainText);
    m_lbParaInvalido->setWordWrap(true);
    m_lbParaInvalido->setStyleSheet(QStringLiteral("color: #a00000"));
    m_lbParaInvalido->setVisible(false);
    m_edtAssunto = new QLineEdit(pnlFundo());
    m_edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    m_edtAssunto->setToolTip(QStringLiteral("Digite um assunto para esta mensagem"));
    m_mmMsg = new QPlainTextEdit(pnlFundo());
    m_mmMsg->setObjectName(QStringLiteral("mmMsg"));
    m_mmMsg->setToolTip(QStringLiteral("Digite uma mensagem para o(s) destinatário(s)"));
    m_mmMsg->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_mmMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_gridAnexos = new QTreeWidget(pnlFundo());
    m_gridAnexos->setObjectName(QStringLiteral("gridAnexos"));
    m_gridAnexos->setColumnCount(2);
    m_gridAnexos->setHeaderHidden(true);
    // Column 1 holds the full path, hidden; column 0 shows the icon and file name. anexos() reads
    // column 1.
    m_gridAnexos->setColumnHidden(1, true);
    m_gridAnexos->setRootIsDecorated(false);
    m_gridAnexos->setAlternatingRowColors(true);
    m_gridAnexos->setMaximumHeight(110);
    QPalette linhas = m_gridAnexos->palette();
    // A colour setting that is absent or 0 keeps the palette's default.
    if (Config().valor(Configuracao::CorLinha1).isValid() && Config().inteiro(Configuracao::CorLinha1) != 0)
        linhas.setColor(QPalette::Base, CorParaQColor(Config().inteiro(Configuracao::CorLinha1)));
    if (Config().valor(Configuracao::CorLinha2).isValid() && Config().inteiro(Configuracao::CorLinha2) != 0)
        linhas.setColor(QPalette::AlternateBase, CorParaQColor(Config().inteiro(Configuracao::CorLinha2)));
    m_gridAnexos->setPalette(linhas);
    m_btnInserir = new QPushButton(QStringLiteral("Inserir"), pnlFundo());
    m_btnInserir->setObjectName(QStringLiteral("btnInserir"));
    m_btnInserir->setToolTip(QStringLiteral("Clique para inserir um anexo"));
    m_btnRemover = new QPushButton(QStringLiteral("Remover"), pnlFundo());
    m_btnRemover->setObjectName(QStringLiteral("btnRemover"));
    m_btnRemover->setToolTip(QStringLiteral("Clique para remover o anexo"));
    m_lbMsg = new QLabel(QStringLiteral("Enviando mensagem. Por favor, aguarde..."), pnlFundo());
    m_lbMsg->setObjectName(QStringLiteral("lbMsg"));
    m_lbMsg->setVisible(false);
    m_pbEnvio = new QProgressBar(pnlFundo());
    m_pbEnvio->setObjectName(QStringLiteral("pbEnvio"));
    m_pbEnvio->setVisible(false);
    m_btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), pnlFundo());
    m_btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    m_btnCancelar->setToolTip(QStringLiteral("Clique para interromper o envio da mensagem"));
    m_btnCancelar->setVisible(false);

    layout->addWidget(Rotulo(QStringLiteral("Para"), pnlFundo(), nullptr, m_edtPara), 0, 0);
    layout->addWidget(m_edtPara, 0, 1);
    layout->addWidget(m_lbParaInvalido, 1, 1);
    layout->addWidget(Rotulo(QStringLiteral("Assunto"), pnlFundo(), nullptr, m_edtAssunto), 2, 0);
    layout->addWidget(m_edtAssunto, 2, 1);
    layout->addWidget(m_mmMsg, 3, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Anexos"), pnlFundo()), 4, 0, 1, 2);
    auto* anexos = new QHBoxLayout;
    anexos->addWidget(m_gridAnexos, 1);
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(m_btnInserir);
    botoes->addWidget(m_btnRemover);
    botoes->addStretch();
    anexos->addLayout(botoes);
    layout->addLayout(anexos, 5, 0, 1, 2);
    layout->addWidget(m_lbMsg, 6, 0, 1, 2);
    auto* envio = new QHBoxLayout;
    envio->addWidget(m_pbEnvio, 1);
    envio->addWidget(m_btnCancelar);
    layout->addLayout(envio, 7, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);

    m_btnEnviar = new QPushButton(QStringLiteral("&Enviar"));
    m_btnEnviar->setObjectName(QStringLiteral("btnEnviar"));
    m_btnEnviar->setToolTip(QStringLiteral("Clique para enviar a mensagem de e-mail"));
    // Goes to the base dialog's button row rather than the grid.
    adicionaBotao(m_btnEnviar);

    connect(m_edtPara, &QLineEdit::textChanged, this, &TfrmEnviarEmail::confereDestinatarios);
    connect(m_btnInserir, &QPushButton::clicked, this, &TfrmEnviarEmail::Inserir);
    connect(m_btnRemover, &QPushButton::clicked, this, &TfrmEnviarEmail::Remover);
    connect(m_btnEnviar, &QPushButton::clicked, this, &TfrmEnviarEmail::Enviar);
    connect(m_btnCancelar, &QPushButton::clicked, this, &TfrmEnviarEmail::Cancelar);
    connect(m_gridAnexos, &QTreeWidget::itemDoubleClicked, this, &TfrmEnviarEmail::abreAnexo);
}

void TfrmEnviarEmail::showEvent(QShowEvent* e)
{
    TfrmBaseModal::showEvent(e);
    m_edtPara->setFocus();
}

void TfrmEnviarEmail::confereDestinatarios()
{
    // Said while typing; Enviar refuses the same address again.
    const std::optional<QString> ruim = EnderecoEmailInvalido(DestinatariosEmail(m_edtPara->text()));
    // Only the first bad address is named; empty text or all-valid text hides the label.
    m_lbParaInvalido->setText(ruim ? TextoEnderecoInvalido(*ruim) : QString());
    m_lbParaInvalido->setVisible(ruim.has_value());
}

void TfrmEnviarEmail::AdicionaAnexo(const QString& caminho)
{
    const QFileInfo info(caminho);
    // Each call adds a row, even for a path already listed.
    auto* item = new QTreeWidgetItem(m_gridAnexos);
    item->setIcon(0, QFileIconProvider().icon(info));
    item->setText(0, info.fileName());
    // The absolute path keeps the hidden column independent of the current directory.
    item->setText(1, info.absoluteFilePath());
}

QStringList TfrmEnviarEmail::anexos() const
{
    QStringList lista;
    for (int i = 0; i < m_gridAnexos->topLevelItemCount(); ++i)
        lista << m_gridAnexos->topLevelItem(i)->text(1);
    return lista;
}

void TfrmEnviarEmail::Inserir()
{
    const QString arquivo =
        EscolheArquivoAbrir(this, QStringLiteral("Anexar Arquivo"), QString(), QStringLiteral("Todos (*)"));
    // A cancelled chooser returns an empty string; directories and vanished files are ignored.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) return;
    AdicionaAnexo(arquivo);
}

void TfrmEnviarEmail::Remover()
{
    QTreeWidgetItem* item = m_gridAnexos->currentItem();
    if (!item) {
        Mensagem(QStringLiteral("Selecione um anexo para poder removê-lo."), Atencao, mbOk | mbExclamacao);
        return;
    }
    delete item;
}

void TfrmEnviarEmail::abreAnexo()
{
    // Opens the file with the program the system associates with it.
    if (QTreeWidgetItem* item = m_gridAnexos->currentItem()) AbreExterno(QUrl::fromLocalFile(item->text(1)));
}

void TfrmEnviarEmail::habilita(bool sim)
{
    // btnFechar is included so the button can't close the dialog mid-send; the window's own close
    // still reaches reject().
    for (QWidget* w : std::initializer_list<QWidget*>{m_edtPara, m_edtAssunto, m_mmMsg, m_gridAnexos,
                                                      m_btnInserir, m_btnRemover, m_btnEnviar, btnFechar()})
        w->setEnabled(sim);
    m_lbMsg->setVisible(!sim);
    m_pbEnvio->setVisible(!sim);
    m_btnCancelar->setVisible(!sim);
    // Re-enabled each time because Cancelar() disables it.
    m_btnCancelar->setEnabled(!sim);
}

bool TfrmEnviarEmail::enviando() const
{
    // m_tarefa is null between sendings; emAndamento() also covers a task that exists but has
    // ended.
    return m_tarefa && m_tarefa->emAndamento();
}

void TfrmEnviarEmail::Cancelar()
{
    if (!enviando()) return;
    // Disabled so that repeated clicks don't stack up; the label is the only feedback until
    // terminou().
    m_btnCancelar->setEnabled(false);
    m_lbMsg->setText(QStringLiteral("Cancelando o envio..."));
    m_tarefa->cancela();
}

void TfrmEnviarEmail::reject()
{
    if (enviando()) {
        // The dialog stays open until the thread reports, and terminou() then closes it.
        m_fecharAoTerminar = true;
        Cancelar();
        return;
    }
    TfrmBaseModal::reject();
}

bool TfrmEnviarEmail::Enviar()
{
    // Enviar can be called directly, so it refuses a second sending while one runs.
    if (enviando()) return false;
    MensagemEmail mensagem;
    mensagem.destinatarios = DestinatariosEmail(m_edtPara->text());
    // Checked in order: recipients present, each recipient, sender present, sender valid, host,
    // port, then password. The first failure shows a message and returns false with nothing sent.
    if (mensagem.destinatarios.isEmpty()) {
        Mensagem(QStringLiteral("Não foi informado nenhum destinatário. Preencha o campo <b>Para</b>."),
                 Atencao, mbOk | mbExclamacao);
        return false;
    }
    if (const std::optional<QString> ruim = EnderecoEmailInvalido(mensagem.destinatarios)) {
        Mensagem(TextoEnderecoInvalido(*ruim) + QStringLiteral("\nRevise o campo <b>Para</b>."), Atencao,
                 mbOk | mbExclamacao);
        m_edtPara->setFocus();
        return false;
    }
    const Configuracoes& c = Config();
    ServidorEmail servidor;
    mensagem.remetente = c.texto(Configuracao::MailEmail);
    servidor.host = c.texto(Configuracao::MailSMTP);
    servidor.porta = c.inteiro(Configuracao::MailPorta);
    if (mensagem.remetente.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Não foi definido um endereço de e-mail de origem. ") + FimConfiguracao,
                 Atencao, mbOk | mbExclamacao);
        return false;
    }
    if (!EnderecoEmailValido(mensagem.remetente)) {
        Mensagem(TextoEnderecoInvalido(mensagem.remetente) + QLatin1Char('\n') + FimConfiguracao, Atencao,
                 mbOk | mbExclamacao);
        return false;
    }
    if (servidor.host.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Não foi definido o servidor de mensagens (SMTP). ") + FimConfiguracao,
                 Atencao, mbOk | mbExclamacao);
        return false;
    }
    if (servidor.porta <= 0) {
        Mensagem(QStringLiteral("Não foi definida uma porta para o envio de mensagens. ") + FimConfiguracao,
                 Atencao, mbOk | mbExclamacao);
        return false;
    }
    servidor.autenticacao = c.logico(Configuracao::MailAutenticacao);
    servidor.permiteSemTLS = c.logico(Configuracao::MailPermiteSemTLS);
    if (servidor.autenticacao) {
        servidor.usuario = c.texto(Configuracao::MailUser);
        // An unavailable keyring is treated like an empty stored password: the user is asked.
        Resultado<QString> guardada = Cofre().disponivel() ? Cofre().le(SenhaMail) : Falha(TextoSemCofre);
        if (guardada.ok() && !guardada->isEmpty()) {
            servidor.senha = *guardada;
        } else {
            // No keyring, or nothing in it: asked for this sending only.
            const auto digitada = PedeTexto(this, QStringLiteral("Senha do Servidor de E-mail"),
                                            QStringLiteral("Senha de ") + servidor.usuario, QString(), true);
            // Prompt cancelled: nothing is sent and the form stays as it was.
            if (!digitada) return false;
            servidor.senha = *digitada;
        }
    }
    // If the user's name can't be read, the shown name is left empty rather than stopping.
    mensagem.nomeRemetente = NomeUsuarioEmail(Estado().UsuarioAtual).valorOu(QString());
    mensagem.assunto = m_edtAssunto->text();
    mensagem.corpo = m_mmMsg->toPlainText();
    mensagem.anexos = anexos();

    habilita(false);
    // Reset so that a close request from an earlier sending cannot close after this one.
    m_fecharAoTerminar = false;
    m_lbMsg->setText(QStringLiteral("Enviando mensagem. Por favor, aguarde..."));
    // Range 0..0 shows a busy bar until the first progress report with a known total.
    m_pbEnvio->setRange(0, 0);
    delete m_tarefa;
    m_tarefa = new TarefaEmail(servidor, mensagem, this);
    // The form's copy of the password is dropped once the task holds its own.
    servidor.senha.clear();
    connect(m_tarefa, &TarefaEmail::progresso, this, [this](qint64 enviado, qint64 total) {
        if (total > 0) {
            m_pbEnvio->setRange(0, 1000);
            // Per-mille in 64 bits before the division: 250000 of 1000000 bytes gives 250.
            m_pbEnvio->setValue(int(enviado * 1000 / total));
        }
    });
    connect(m_tarefa, &TarefaEmail::terminou, this, &TfrmEnviarEmail::terminou);
    m_tarefa->inicia();
    return true;
}

void TfrmEnviarEmail::terminou()
{
    // Copied before release; deleteLater() because this runs inside the task's own signal.
    const EnvioEmail envio = m_tarefa->resultado();
    m_tarefa->deleteLater();
    m_tarefa = nullptr;
    habilita(true);
    // A close request with a failed or cancelled send closes silently; a send that still succeeded
    // falls through to the success message.
    if (m_fecharAoTerminar && !envio.ok()) {
        // Closed during the sending: the cancel was asked for, so nothing more is said.
        TfrmBaseModal::reject();
        emit envioTerminado(false);
        return;
    }
    // Cancelled with the button: said in the label, with no dialog box.
    if (envio.falha == FalhaEmail::Cancelado) {
        // The user's own choice: said in the window, everything typed stays.
        m_lbMsg->setText(TextoFalhaEmail(envio));
        m_lbMsg->setVisible(true);
        emit envioTerminado(false);
        return;
    }
    if (!envio.ok()) {
        Mensagem(TextoFalhaEmail(envio), QStringLiteral("Erro !"), mbOk | mbErro);
        emit envioTerminado(false);
        return;
    }
    Mensagem(QStringLiteral("A mensagem foi enviada com sucesso!"), QStringLiteral("Bíblia Tessar !"),
             mbOk | mbInformacao);
    // Only success closes the dialog; after a failure the filled form stays for another try.
    accept();
    emit envioTerminado(true);
}
