/*
 * A record form over the compromissos table, built on TfrmBaseCadastro, with each box bound to a
 * column through vinculaCampo. The two time boxes go through LeHoraDaCaixa, so a blank mask is
 * stored as NULL. The status column is never typed: it starts as Pendente in novoRegistro and
 * changes only through AlterarStatus and the status dialog. mostraStatus shows its word after
 * inserting, cancelling, scrolling or changing it. antesSalvar refuses a time that the mask lets
 * through but LeHora cannot read.
 */
#include "planejamento/ui/frmcompromissos.h"

#include "base/conversoes.h"
#include "base/estado.h"
#include "kit/caixadata.h"
#include "kit/dialogos.h"
#include "kit/formcadastro.h"
#include "kit/formularios.h"
#include "kit/janelamodal.h"
#include "kit/janelas.h"
#include "planejamento/compromissos.h"
#include "planejamento/ui/frmcompromissosstatus.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A time box stores its text, or NULL when nothing was typed.
QVariant LeHoraDaCaixa(const QLineEdit* caixa)
{
    // The text is stored as typed, for example " 9:30", not rewritten as 09:30.
    return HoraVazia(caixa->text()) ? QVariant() : QVariant(caixa->text());
}

} // namespace

TfrmCompromissos::TfrmCompromissos(QWidget* parent) : TfrmBaseCadastro(QStringLiteral("compromissos"), parent)
{
    setObjectName(QStringLiteral("frmCompromissos"));
    setWindowTitle(QStringLiteral("Compromissos"));
    setMinimumSize(510, 390);
    resize(560, 430);

    QWidget* p = pnlBackgroundBaseGeral();
    auto* g = GradeCadastro(p, kMargensCadastro);

    m_edtCodigo = CampoCodigo(
        this, p, QStringLiteral("Código do compromisso ( clique para localizar um código específico )"));
    m_edtData = CaixaDataVazia(
        p, "edtData", QStringLiteral("Digite ou clique para selecionar a data do compromisso"), kLarguraData);
    m_edtHora =
        CampoTexto(p, "edtHora", QStringLiteral("Digite ou clique para selecionar a hora do compromisso"));
    // Same setup as m_edtAvisarAs below; the text of both boxes is read with HoraVazia and LeHora.
    ConfiguraCaixaHora(m_edtHora);
    m_edtCompromisso =
        CampoTexto(p, "edtCompromisso", QStringLiteral("Digite uma descrição para o compromisso"));
    m_edtFalarCom = CampoTexto(p, "edtFalarCom",
                               QStringLiteral("Digite o nome da pessoa com quem o compromisso está marcado"));
    m_edtAvisarAs = CampoTexto(p, "edtAvisarAs",
                               QStringLiteral("Digite ou clique para escolher a hora em que o "
                                              "programa deve lhe avisar sobre o compromisso"));
    ConfiguraCaixaHora(m_edtAvisarAs);
    m_edtDuracao =
        CampoTexto(p, "edtDuracao", QStringLiteral("Digite a duração do compromisso ( ex.: 30 Minutos )"));
    m_mmDetalhes = new QPlainTextEdit(p);
    m_mmDetalhes->setObjectName(QStringLiteral("mmDetalhes"));
    AplicaHint(m_mmDetalhes, QStringLiteral("Digite os detalhes do compromisso"));
    m_edtStatus = CampoTexto(p, "edtStatus", QStringLiteral("Status/situação do compromisso"));
    // Read-only: the letter comes only from the record or from AlterarStatus.
    m_edtStatus->setReadOnly(true);
    m_btnAlterarStatus = new QPushButton(QStringLiteral("Alterar Status"), p);
    m_btnAlterarStatus->setObjectName(QStringLiteral("btnAlterarStatus"));
    m_btnAlterarStatus->setAutoDefault(false);
    AplicaHint(m_btnAlterarStatus, QStringLiteral("Clique para alterar o status do compromisso"));
    connect(m_btnAlterarStatus, &QPushButton::clicked, this, &TfrmCompromissos::AlterarStatus);

    PoeCampos(g, 0,
              {{QStringLiteral("Código"), m_edtCodigo, 0},
               {QStringLiteral("Data"), m_edtData, 1},
               {QStringLiteral("Hora"), m_edtHora, 2},
               {QStringLiteral("Avisar às"), m_edtAvisarAs, 3}});
    PoeCampos(g, 2, {{QStringLiteral("Compromisso"), m_edtCompromisso, 0, 5}});
    PoeCampos(g, 4,
              {{QStringLiteral("Falar com"), m_edtFalarCom, 0, 3},
               {QStringLiteral("Duração"), m_edtDuracao, 3, 2}});
    PoeCampos(g, 6, {{QStringLiteral("Detalhes"), m_mmDetalhes, 0, 5}});
    // The status label sits on row 8, and the box shares row 9 with its button.
    g->addWidget(Rotulo(QStringLiteral("Status"), p, nullptr, m_edtStatus), 8, 0, 1, 5);
    auto* linhaStatus = new QHBoxLayout;
    linhaStatus->addWidget(m_edtStatus, 1);
    linhaStatus->addWidget(m_btnAlterarStatus);
    g->addLayout(linhaStatus, 9, 0, 1, 5);
    g->setColumnStretch(4, 1);
    g->setRowStretch(7, 1);

    vinculaCampo(QStringLiteral("codigo"), m_edtCodigo);
    vinculaCampo(QStringLiteral("texto"), m_edtCompromisso);
    vinculaCampo(QStringLiteral("data"), m_edtData);
    // Reading gives NULL for a blank mask; writing puts the stored text back, and a NULL becomes
    // an empty box through toString.
    vinculaCampo(
        QStringLiteral("hora"), m_edtHora, [this] { return LeHoraDaCaixa(m_edtHora); },
        [this](const QVariant& v) { m_edtHora->setText(v.toString()); });
    vinculaCampo(QStringLiteral("falarCom"), m_edtFalarCom);
    vinculaCampo(
        QStringLiteral("avisarAs"), m_edtAvisarAs, [this] { return LeHoraDaCaixa(m_edtAvisarAs); },
        [this](const QVariant& v) { m_edtAvisarAs->setText(v.toString()); });
    vinculaCampo(QStringLiteral("duracao"), m_edtDuracao);
    vinculaCampo(QStringLiteral("detalhes"), m_mmDetalhes);
    m_edtData->setFocus(); // the first field a person fills
}

void TfrmCompromissos::mostraStatus()
{
    // The column holds a letter; a NULL or an unknown letter shows an empty box.
    m_edtStatus->setText(PalavraStatus(campo(QStringLiteral("status")).toString()));
}

void TfrmCompromissos::novoRegistro()
{
    // A new record starts with letter P.
    defineCampo(QStringLiteral("status"), LetraStatus(StatusCompromisso::Pendente));
}

void TfrmCompromissos::depoisInserir()
{
    mostraStatus();
    m_edtData->setFocus();
}

void TfrmCompromissos::depoisCancelar()
{
    mostraStatus();
}

void TfrmCompromissos::depoisRolar()
{
    mostraStatus();
}

bool TfrmCompromissos::antesSalvar()
{
    // The mask lets "99:99" through: a time that is not one is refused, the record stays open.
    for (auto [caixa, nome] : {std::pair{m_edtHora, "Hora"}, std::pair{m_edtAvisarAs, "Avisar às"}}) {
        // A blank box passes and is stored as NULL. A value such as "25:00" or "12: 7" stops the
        // save, shows the message and puts the cursor in that box.
        if (HoraVazia(caixa->text()) || LeHora(caixa->text()).isValid()) continue;
        Mensagem(QStringLiteral("O campo <b>") + QString::fromUtf8(nome) +
                     QStringLiteral("</b> não contém uma hora válida."),
                 QStringLiteral("Atenção !"), mbExclamacao);
        caixa->setFocus();
        return false;
    }
    return true;
}

void TfrmCompromissos::AlterarStatus()
{
    // With no record in the table and none being entered, there is nothing to change.
    if (totalRegistros() == 0 && !emEdicao()) return;
    TfrmCompromissosStatus dialogo(campo(QStringLiteral("texto")).toString(), this);
    // A cancelled dialog leaves the record untouched.
    if (ExecutaJanela(dialogo) != QDialog::Accepted) return;
    const NovoStatusCompromisso novo = dialogo.escolha();
    // If pedeEdicao fails, the dialog's choice is dropped and nothing is written.
    if (!pedeEdicao()) return;
    defineCampo(QStringLiteral("status"), LetraStatus(novo.status));
    if (novo.status == StatusCompromisso::Adiado) {
        // Only a postponement moves the appointment: the date is written in the database's form,
        // the time as the typed text.
        defineCampo(QStringLiteral("data"), DataParaBanco(novo.data));
        defineCampo(QStringLiteral("hora"), novo.hora);
    }
    // Refreshes the status word from the letter just written.
    mostraStatus();
}

bool TfrmCompromissos::vaiParaDia(const QDate& dia)
{
    const Resultado<qint64> codigo = PrimeiroCompromissoDoDia(Estado().UsuarioAtual, dia);
    // A failed query or a day with no appointment returns false and leaves the form where it was.
    if (!codigo || *codigo == 0) return false;
    // The result is the one VaiParaCodigo returns for that code.
    return VaiParaCodigo(*codigo);
}
