/*
 * Two informational windows. TfrmInformacoes reads the system information once into m_info, shows
 * it as selectable labels grouped into program, executable and database sections, and copia() puts
 * the text form of that same snapshot on the clipboard. TfrmSobre is a modal window with the
 * program version, the contact links, the credit for the current Bible text and the credits of any
 * further translations. Its links are opened through AbreEnderecoOuAvisa when linkActivated fires.
 */
#include "ferramentas/ui/frminformacoes.h"

#include "base/estado.h"
#include "base/versao.h"
#include "banco/modulobiblia.h"
#include "biblia/traducoes.h"
#include "kit/dialogos.h"
#include "kit/enderecoexterno.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Builds a label whose text can be selected with the mouse and that carries an object name, so the
// field can be found by name.
QLabel* Valor(const QString& texto, const char* nome, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

TfrmInformacoes::TfrmInformacoes(QWidget* parent) : TfrmBaseGeral(parent)
{
    setObjectName(QStringLiteral("frmInformacoes"));
    setWindowTitle(QStringLiteral("Informações do Sistema"));
    DefineAjuda(this, 0, QStringLiteral("informacoes"));
    resize(480, 400);

    // The information is read once here. copia() reuses this same struct, so the copied text
    // matches what the window shows even if files change afterwards.
    m_info = LeInformacoesSistema(QCoreApplication::applicationFilePath(), Estado().CaminhoBanco);

    QWidget* fundo = pnlBackgroundBaseGeral();
    auto* l = new QVBoxLayout(fundo);
    l->setContentsMargins(12, 12, 12, 12);

    auto* sistema = new QFormLayout;
    sistema->addRow(QStringLiteral("Versão do Sistema :"), Valor(m_info.versao, "lbVersao", fundo));
    sistema->addRow(QStringLiteral("Build :"), Valor(m_info.build, "lbBuild", fundo));
    l->addLayout(sistema);

    auto* gbExe = new QGroupBox(QStringLiteral("Executável"), fundo);
    auto* fe = new QFormLayout(gbExe);
    fe->addRow(QStringLiteral("Tamanho :"), Valor(m_info.tamanho, "lbTamanho", gbExe));
    fe->addRow(QStringLiteral("Data :"), Valor(m_info.data, "lbData", gbExe));
    l->addWidget(gbExe);

    auto* gbBanco = new QGroupBox(QStringLiteral("Banco de Dados"), fundo);
    auto* fb = new QFormLayout(gbBanco);
    fb->addRow(QStringLiteral("Versão no BD:"), Valor(m_info.versaoBD, "lbVersaoBD", gbBanco));
    fb->addRow(QStringLiteral("Versão no EXE:"),
               Valor(QString::number(m_info.versaoBDExe), "lbVersaoBDExe", gbBanco));
    // The database path goes in a read-only text box rather than a label, so a long path wraps and
    // scrolls within 56 pixels of height. The Base color is set to the window color so the box
    // blends with the labels.
    auto* local = new QPlainTextEdit(m_info.caminhoBanco, gbBanco);
    local->setObjectName(QStringLiteral("mmLocalizacaoBD"));
    local->setReadOnly(true);
    local->setMaximumHeight(56);
    QPalette p = local->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    local->setPalette(p);
    fb->addRow(QStringLiteral("Localização :"), local);
    const QString credito = TextoCreditoModulo(LeInformacoesModulo());
    auto* modulo =
        Valor(credito.isEmpty() ? QStringLiteral("não informado") : credito, "lbModuloBiblia", gbBanco);
    modulo->setWordWrap(true);
    fb->addRow(QStringLiteral("Texto bíblico :"), modulo);
    const QString traducoes = TextoCreditosTraducoes(ListaTraducoes());
    auto* lbTraducoes =
        Valor(traducoes.isEmpty() ? QStringLiteral("nenhuma") : traducoes, "lbTraducoes", gbBanco);
    lbTraducoes->setWordWrap(true);
    lbTraducoes->setTextFormat(Qt::PlainText);
    fb->addRow(QStringLiteral("Traduções :"), lbTraducoes);
    l->addWidget(gbBanco);
    l->addStretch();

    auto* btnCopiar = new QPushButton(QStringLiteral("&Copiar Informações"));
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    AplicaHint(btnCopiar, QStringLiteral("Copia as informações da tela em formato de texto"));
    adicionaBotao(btnCopiar);
    connect(btnCopiar, &QPushButton::clicked, this, &TfrmInformacoes::copia);
}

void TfrmInformacoes::copia()
{
    // The busy cursor covers building the text, and it is restored before the message box opens.
    MudaCursor(true);
    QApplication::clipboard()->setText(TextoInformacoes(m_info));
    MudaCursor(false);
    Mensagem(QStringLiteral("As informações foram copiadas para a <b>Área de Transferência</b>."),
             QStringLiteral("Informação"), mbOk | mbInformacao);
}

// ---- about ----------------------------------------------------------------------------------

TfrmSobre::TfrmSobre(QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre a Bíblia Tessar"));
    // This passes a number where TfrmInformacoes passes 0 and a topic name.
    DefineAjuda(this, 400);

    auto* l = new QVBoxLayout(pnlFundo());
    l->setContentsMargins(20, 16, 20, 16);
    l->setSpacing(6);

    auto* lbVersao = new QLabel(QStringLiteral("Bíblia Tessar ") + VersaoPrograma(), pnlFundo());
    lbVersao->setObjectName(QStringLiteral("lbVersao"));
    QFont grande = lbVersao->font();
    // The version label is 1.8 times the base font and bold; for example, a 9 pt font becomes 16.2
    // pt.
    grande.setPointSizeF(grande.pointSizeF() * 1.8);
    grande.setBold(true);
    lbVersao->setFont(grande);
    l->addWidget(lbVersao);
    auto* lbBuild = new QLabel(QStringLiteral("Build ") + BuildPrograma(), pnlFundo());
    lbBuild->setObjectName(QStringLiteral("lbBuild"));
    l->addWidget(lbBuild);
    l->addSpacing(10);

    auto* desenvolvido = new QLabel(QStringLiteral("<b>Desenvolvido Por</b>"), pnlFundo());
    l->addWidget(desenvolvido);
    auto* lbCredito = new QLabel(QStringLiteral("Equipe Bíblia Tessar"), pnlFundo());
    lbCredito->setObjectName(QStringLiteral("lbDesenvolvedor"));
    l->addWidget(lbCredito);

    // Clicks arrive through linkActivated, which hands the href to AbreEnderecoOuAvisa. The same
    // value is both the target and the visible text.
    auto* lbSite = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(SiteProduto), pnlFundo());
    lbSite->setObjectName(QStringLiteral("lbSite"));
    connect(lbSite, &QLabel::linkActivated, this,
            [](const QString& link) { AbreEnderecoOuAvisa(QUrl(link)); });
    l->addWidget(lbSite);
    // The mailto: scheme makes the link open an e-mail address instead of a page.
    auto* lbEmail = new QLabel(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(EmailSuporte), pnlFundo());
    lbEmail->setObjectName(QStringLiteral("lbEmail"));
    connect(lbEmail, &QLabel::linkActivated, this,
            [](const QString& link) { AbreEnderecoOuAvisa(QUrl(link)); });
    l->addWidget(lbEmail);
    auto* lbFone = new QLabel(QStringLiteral("Fone: não disponível"), pnlFundo());
    lbFone->setObjectName(QStringLiteral("lbFone"));
    l->addWidget(lbFone);
    auto* lbFax = new QLabel(QStringLiteral("Fax: não disponível"), pnlFundo());
    lbFax->setObjectName(QStringLiteral("lbFax"));
    l->addWidget(lbFax);
    l->addSpacing(10);

    auto* texto = new QLabel(QStringLiteral("<b>Texto bíblico</b>"), pnlFundo());
    l->addWidget(texto);
    // The default text's attribution, or the credit of the module a user imported instead.
    const InformacoesModulo modulo = LeInformacoesModulo();
    // The built-in credit and license link are shown when no module information is stored, or when
    // the stored module name equals the fixed name in this comparison, ignoring case. Any other
    // module shows its own credit.
    const bool padrao =
        modulo.vazio() || modulo.nome.compare(QLatin1String("PorBLivre"), Qt::CaseInsensitive) == 0;
    // Only the credit text is HTML-escaped, so its characters show as written. The license link is
    // appended unescaped, so it stays clickable.
    auto* lbBiblia =
        new QLabel(padrao ? CreditoBibliaLivre.toHtmlEscaped() +
                                QStringLiteral("<br><a href=\"%1\">%1</a>").arg(LicencaBibliaLivre)
                          : TextoCreditoModulo(modulo).toHtmlEscaped(),
                   pnlFundo());
    lbBiblia->setObjectName(QStringLiteral("lbCreditoBiblia"));
    lbBiblia->setWordWrap(true);
    connect(lbBiblia, &QLabel::linkActivated, this,
            [](const QString& link) { AbreEnderecoOuAvisa(QUrl(link)); });
    l->addWidget(lbBiblia);
    // Every further translation, from its module's own information.
    if (const QString traducoes = TextoCreditosTraducoes(ListaTraducoes()); !traducoes.isEmpty()) {
        l->addSpacing(6);
        l->addWidget(new QLabel(QStringLiteral("<b>Traduções</b>"), pnlFundo()));
        auto* lbTraducoes = new QLabel(traducoes, pnlFundo());
        lbTraducoes->setObjectName(QStringLiteral("lbCreditosTraducoes"));
        lbTraducoes->setTextFormat(Qt::PlainText);
        lbTraducoes->setWordWrap(true);
        l->addWidget(lbTraducoes);
    }
    l->addStretch();
}
