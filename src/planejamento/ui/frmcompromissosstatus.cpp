/*
 * Builds the modal that picks an appointment's new status and checks it before closing. The
 * constructor lays out four radio buttons with Pendente checked, and keeps the date and time boxes
 * enabled only while Adiado is checked. OK runs confirma, which checks the typed dates, gathers
 * the choice through escolha, and validates it with ValidaNovoStatus plus a time parse. The dialog
 * is accepted only when no error text is left. escolha is public, so the choice can be read once
 * the dialog has closed.
 */
#include "planejamento/ui/frmcompromissosstatus.h"

#include "kit/caixadata.h"
#include "kit/dialogos.h"
#include "kit/formcadastro.h"
#include "kit/formularios.h"
#include "kit/janelas.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void ConfiguraCaixaHora(QLineEdit* caixa)
{
    caixa->setInputMask(QStringLiteral("90:00; "));
    caixa->setFixedWidth(60);
}

TfrmCompromissosStatus::TfrmCompromissosStatus(const QString& compromisso, QWidget* parent)
    : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmCompromissosStatus"));
    setWindowTitle(QStringLiteral("Alterando Status do Compromisso"));
    auto* g = new QGridLayout(pnlFundo());
    g->setContentsMargins(16, 12, 16, 12);

    auto* titulo = new QLabel(QStringLiteral("Novo status do compromisso:"), pnlFundo());
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    m_lbCompromisso = new QLabel(compromisso, pnlFundo());
    m_lbCompromisso->setObjectName(QStringLiteral("lbCompromisso"));
    // Plain text, so the appointment's own words are shown literally and are never taken as
    // rich-text markup.
    m_lbCompromisso->setTextFormat(Qt::PlainText);
    m_lbCompromisso->setWordWrap(true);

    // All the radios share pnlFundo as parent, so Qt makes them mutually exclusive without a
    // button group.
    auto radio = [this](const char* nome, const QString& texto) {
        auto* r = new QRadioButton(texto, pnlFundo());
        r->setObjectName(QString::fromLatin1(nome));
        return r;
    };
    m_rbPendente = radio("rbPendente", QStringLiteral("Pendente"));
    m_rbCumprido = radio("rbCumprido", QStringLiteral("Cumprido"));
    m_rbCancelado = radio("rbCancelado", QStringLiteral("Cancelado"));
    m_rbAdiado = radio("rbAdiado", QStringLiteral("Adiado para"));
    // escolha sets no status for Pendente, so this choice yields whatever NovoStatusCompromisso
    // starts with.
    m_rbPendente->setChecked(true);

    m_edtData = CaixaDataVazia(pnlFundo(), "edtData");
    m_edtHora = new QLineEdit(pnlFundo());
    m_edtHora->setObjectName(QStringLiteral("edtHora"));
    ConfiguraCaixaHora(m_edtHora);

    g->addWidget(titulo, 0, 0, 1, 4);
    g->addWidget(m_lbCompromisso, 1, 0, 1, 4);
    g->addWidget(m_rbPendente, 2, 0, 1, 4);
    g->addWidget(m_rbCumprido, 3, 0, 1, 4);
    g->addWidget(m_rbCancelado, 4, 0, 1, 4);
    g->addWidget(m_rbAdiado, 5, 0);
    g->addWidget(Rotulo(QStringLiteral("Data"), pnlFundo(), nullptr, m_edtData), 5, 1);
    g->addWidget(m_edtData, 5, 2);
    g->addWidget(Rotulo(QStringLiteral("Hora"), pnlFundo(), nullptr, m_edtHora), 5, 3);
    g->addWidget(m_edtHora, 5, 4);
    g->setRowStretch(6, 1);

    // Run once right after connecting because toggled has not fired yet; this leaves date and time
    // disabled while Pendente is checked.
    auto segue = [this] {
        m_edtData->setEnabled(m_rbAdiado->isChecked());
        m_edtHora->setEnabled(m_rbAdiado->isChecked());
    };
    connect(m_rbAdiado, &QRadioButton::toggled, this, segue);
    segue();

    m_btnOK = new QPushButton(QStringLiteral("&OK"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    AplicaHint(m_btnOK, QStringLiteral("Clique para confirmar a alteração no status do compromisso"));
    m_btnOK->setDefault(true);
    adicionaBotao(m_btnOK);
    // The base's close button becomes Cancelar; only OK can lead to accept.
    btnFechar()->setText(QStringLiteral("&Cancelar"));
    connect(m_btnOK, &QPushButton::clicked, this, &TfrmCompromissosStatus::confirma);
    resize(460, 250);
}

// At most one radio is checked, so at most one branch applies. Date and time are filled only for
// Adiado; other statuses carry the defaults.
NovoStatusCompromisso TfrmCompromissosStatus::escolha() const
{
    NovoStatusCompromisso n;
    if (m_rbCumprido->isChecked()) n.status = StatusCompromisso::Cumprido;
    if (m_rbCancelado->isChecked()) n.status = StatusCompromisso::Cancelado;
    if (m_rbAdiado->isChecked()) {
        n.status = StatusCompromisso::Adiado;
        n.data = DataDaCaixa(m_edtData);
        n.hora = m_edtHora->text();
    }
    return n;
}

void TfrmCompromissosStatus::confirma()
{
    // Returns at once when the typed dates fail their check.
    if (!ConfereDatasDigitadas(this)) return;
    NovoStatusCompromisso n = escolha();
    QString erro = ValidaNovoStatus(n);
    // Focus goes to the date box unless the problem concerns the time. The time parse runs only
    // when ValidaNovoStatus found nothing and the status is Adiado. An error text that names Hora
    // also sends the focus to the time box.
    QWidget* foco = m_edtData;
    if (erro.isEmpty() && n.status == StatusCompromisso::Adiado && !LeHora(n.hora).isValid()) {
        erro = QStringLiteral("O campo <b>Hora</b> não contém uma hora válida.");
        foco = m_edtHora;
    } else if (erro.contains(QStringLiteral("Hora"))) {
        foco = m_edtHora;
    }
    if (!erro.isEmpty()) {
        Mensagem(erro, QStringLiteral("Atenção !"), mbExclamacao);
        foco->setFocus();
        return;
    }
    accept();
}
