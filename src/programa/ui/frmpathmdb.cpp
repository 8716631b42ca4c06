/*
 * Lets the user choose the database file, checks that it opens and stores its path. The
 * constructor fills the edit from the stored path and keeps OK enabled only while the text is
 * non-empty. Localiza only changes the text. Confirma does the work: it tries to open the file
 * with the stored password, and while the password is refused it asks for a new one and tries
 * again. Any other failure shows the reason and leaves the window open for another try.
 */
#include "programa/ui/frmpathmdb.h"

#include "programa/config.h"
#include "banco/conexao.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The prompt starts empty. Confirma calls it again each time a password is refused.
std::optional<QString> PedeSenhaBanco(QWidget* pai)
{
    return PedeTexto(pai, QStringLiteral("Senha do Banco de Dados"),
                     QStringLiteral("Digite a senha do banco de dados:"), QString(), true);
}

TfrmPathMDB::TfrmPathMDB(QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmPathMDB"));
    setWindowTitle(QStringLiteral("Bíblia Tessar 3.0"));
    DefineAjuda(this, 0, QStringLiteral("bancodados"));
    btnFechar()->setText(QStringLiteral("&Cancelar"));

    auto* layout = new QVBoxLayout(pnlFundo());
    layout->setContentsMargins(16, 16, 16, 16);
    auto* lbTitulo =
        new QLabel(QStringLiteral("Utilize esta tela para definir a localização do banco de dados da "
                                  "Bíblia Tessar"),
                   pnlFundo());
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont negrito = lbTitulo->font();
    negrito.setBold(true);
    lbTitulo->setFont(negrito);
    lbTitulo->setWordWrap(true);
    layout->addWidget(lbTitulo);

    auto* lbInstrucao =
        new QLabel(QStringLiteral("Digite o caminho do banco de dados ou clique no botão para "
                                  "localizá-lo manualmente:"),
                   pnlFundo());
    lbInstrucao->setObjectName(QStringLiteral("lbInstrucao"));
    lbInstrucao->setWordWrap(true);
    layout->addWidget(lbInstrucao);

    auto* linha = new QHBoxLayout;
    m_edtPath = new QLineEdit(pnlFundo());
    m_edtPath->setObjectName(QStringLiteral("edtPath"));
    m_edtPath->setMinimumWidth(380);
    m_btnLocalizar = new QToolButton(pnlFundo());
    m_btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    m_btnLocalizar->setText(QStringLiteral("..."));
    linha->addWidget(m_edtPath, 1);
    linha->addWidget(m_btnLocalizar);
    layout->addLayout(linha);
    layout->addStretch(1);

    m_btnOK = new QPushButton(QStringLiteral("&OK"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    // Enter in the path edit is handled by the returnPressed connection below, which clicks OK
    // only while it is enabled.
    m_btnOK->setAutoDefault(false);
    adicionaBotao(m_btnOK);

    m_edtPath->setText(LeConfig(ChavePathMDB));
    // The text was set before the textChanged connection exists, so the first enabled state has to
    // be set by hand.
    m_btnOK->setEnabled(!m_edtPath->text().isEmpty());
    connect(m_edtPath, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_btnOK->setEnabled(!t.isEmpty()); });
    connect(m_edtPath, &QLineEdit::returnPressed, this, [this] {
        if (m_btnOK->isEnabled()) m_btnOK->click();
    });
    connect(m_btnLocalizar, &QToolButton::clicked, this, &TfrmPathMDB::Localiza);
    connect(m_btnOK, &QPushButton::clicked, this, &TfrmPathMDB::Confirma);
}

QString TfrmPathMDB::caminho() const
{
    return m_edtPath->text();
}

void TfrmPathMDB::Localiza()
{
    const QString atual = m_edtPath->text();
    // Starts the dialog at the folder of the typed path. For example, "C:/dados/x.db" gives
    // "C:/dados/Biblia.db", and an empty edit gives just "Biblia.db".
    const QString pasta = atual.isEmpty() ? QString() : QFileInfo(atual).absolutePath();
    const QString inicial =
        (pasta.isEmpty() ? QString() : pasta + QLatin1Char('/')) + QStringLiteral("Biblia.db");
    const QString arquivo = EscolheArquivoAbrir(this, QStringLiteral("Abrir"), inicial,
                                                QStringLiteral("Arquivos .DB (SQLite) (*.db)"));
    // Cancelling the dialog returns an empty name, which leaves the typed path unchanged.
    if (!arquivo.isEmpty()) m_edtPath->setText(arquivo);
}

void TfrmPathMDB::Confirma()
{
    const QString caminho = m_edtPath->text();
    QString senhaBanco = LeConfigCriptografado(ChavePwdMDB);
    // Each pass first closes the connection, so a connection left open by an earlier attempt never
    // stays attached to another file.
    for (;;) {
        FechaBanco(cnxBiblia);
        const Resultado<> r = AbreBanco(cnxBiblia, caminho, senhaBanco);
        if (r.ok()) {
            // The connection only served to test the file, so it is closed again before the path
            // is written.
            FechaBanco(cnxBiblia);
            const Resultado<> gravado = GravaConfig(ChavePathMDB, caminho);
            if (!gravado) {
                Mensagem(QStringLiteral("Não foi possível gravar o arquivo de configuração. Motivo: <b>") +
                             gravado.erro() + QStringLiteral("</b>"),
                         QStringLiteral("Erro !"), mbErro);
                return;
            }
            // Kept only after the path was written, so senhaBanco() matches a stored path.
            m_senhaBanco = senhaBanco;
            accept();
            return;
        }
        // Only a refused password leads to another attempt; any other failure ends Confirma with
        // the window still open.
        if (TipoFalhaAbertura(r, caminho) != FalhaAbertura::SenhaInvalida) {
            Mensagem(QStringLiteral("Não foi possível conectar ao banco de dados informado. Motivo: <b>") +
                         r.erro() + QStringLiteral("</b>"),
                     QStringLiteral("Erro !"), mbErro);
            return;
        }
        Mensagem(QStringLiteral("A <b>senha</b> informada para o banco de dados é inválida !"),
                 QStringLiteral("Erro"), mbErro);
        const std::optional<QString> senha = PedeSenhaBanco(this);
        // Cancelling the prompt also leaves the window open.
        if (!senha) return;
        senhaBanco = *senha;
        // Still tried this time; the user learns it will be asked again next time.
        if (const Resultado<> gravado = GravaConfigCriptografado(ChavePwdMDB, *senha); !gravado)
            Mensagem(gravado.erro(), QStringLiteral("Erro"), mbErro);
    }
}
