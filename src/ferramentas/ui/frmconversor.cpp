/*
 * A unit-converter window and its popup pocket calculator. TfrmConversor lists the kinds from
 * TiposUnidade(); choosing a kind refills the "from" and "to" unit lists. Any change to either
 * list or to the value text recomputes the result through TextoConversao, and the read-only result
 * box turns pink when it gets the impossible-to-calculate text. The button beside the value opens
 * TCalculadora under the box, and its confirmado signal writes the display back into the value
 * box, which triggers a new conversion. The calculator keeps an accumulated value, a pending
 * operation and flags for a fresh number and an error, driven by clicks or keys.
 */
#include "ferramentas/ui/frmconversor.h"

#include "kit/frmajuda.h"
#include "kit/janelas.h"
#include "ferramentas/conversor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Background of the result box when the conversion cannot be calculated.
const QColor CorFalha(255, 191, 191);

QLocale Brasil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

TfrmConversor::TfrmConversor(QWidget* parent) : TfrmBaseGeral(parent)
{
    setObjectName(QStringLiteral("frmConversor"));
    setWindowTitle(QStringLiteral("Conversor de Unidades"));
    DefineAjuda(this, 2600);
    resize(520, 300);

    QWidget* fundo = pnlBackgroundBaseGeral();
    auto* l = new QGridLayout(fundo);
    l->setContentsMargins(12, 12, 12, 12);
    l->setVerticalSpacing(4);

    l->addWidget(new QLabel(QStringLiteral("Selecione o tipo de unidade que você deseja converter"), fundo),
                 0, 0, 1, 2);
    m_cbbTipo = new QComboBox(fundo);
    m_cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    // Combo index i matches TiposUnidade().at(i); escolheTipo relies on this order.
    for (const TipoUnidade& t : TiposUnidade())
        m_cbbTipo->addItem(t.nome);
    l->addWidget(m_cbbTipo, 1, 0, 1, 2);
    m_lbUnBase = new QLabel(fundo);
    m_lbUnBase->setObjectName(QStringLiteral("lbUnBase"));
    l->addWidget(m_lbUnBase, 2, 0, 1, 2);

    l->addWidget(new QLabel(QStringLiteral("De"), fundo), 3, 0);
    l->addWidget(new QLabel(QStringLiteral("Para"), fundo), 3, 1);
    m_cbbDe = new QComboBox(fundo);
    m_cbbDe->setObjectName(QStringLiteral("cbbDe"));
    m_cbbPara = new QComboBox(fundo);
    m_cbbPara->setObjectName(QStringLiteral("cbbPara"));
    l->addWidget(m_cbbDe, 4, 0);
    l->addWidget(m_cbbPara, 4, 1);

    l->addWidget(new QLabel(QStringLiteral("Valor"), fundo), 5, 0);
    l->addWidget(new QLabel(QStringLiteral("Valor Convertido"), fundo), 5, 1);
    auto* caixaDe = new QHBoxLayout;
    caixaDe->setSpacing(2);
    m_edtDe = new QLineEdit(QStringLiteral("1"), fundo);
    m_edtDe->setObjectName(QStringLiteral("edtDe"));
    m_btnCalculadora = new QToolButton(fundo);
    m_btnCalculadora->setObjectName(QStringLiteral("btnCalculadora"));
    m_btnCalculadora->setText(QStringLiteral("…"));
    AplicaHint(m_btnCalculadora, QStringLiteral("Abre a calculadora"));
    caixaDe->addWidget(m_edtDe);
    caixaDe->addWidget(m_btnCalculadora);
    l->addLayout(caixaDe, 6, 0);
    m_edtPara = new QLineEdit(fundo);
    m_edtPara->setObjectName(QStringLiteral("edtPara"));
    m_edtPara->setReadOnly(true);
    m_edtPara->setAutoFillBackground(true);
    l->addWidget(m_edtPara, 6, 1);
    l->setRowStretch(7, 1);

    connect(m_cbbTipo, &QComboBox::currentIndexChanged, this, &TfrmConversor::escolheTipo);
    connect(m_cbbDe, &QComboBox::currentIndexChanged, this, &TfrmConversor::converte);
    connect(m_cbbPara, &QComboBox::currentIndexChanged, this, &TfrmConversor::converte);
    connect(m_edtDe, &QLineEdit::textChanged, this, &TfrmConversor::converte);
    connect(m_btnCalculadora, &QToolButton::clicked, this, &TfrmConversor::abreCalculadora);
    // The kinds were added before the connection existed, so the first kind's units are loaded by
    // hand here.
    escolheTipo(0);
}

void TfrmConversor::escolheTipo(int indice)
{
    // Guards against -1, which QComboBox reports when it has no current item.
    if (indice < 0 || indice >= TiposUnidade().size()) return;
    const TipoUnidade& tipo = TiposUnidade().at(indice);
    // Blocked so that clear() and each addItem don't convert with half-filled lists; one
    // converte() runs at the end instead.
    const QSignalBlocker b1(m_cbbDe), b2(m_cbbPara);
    m_cbbDe->clear();
    m_cbbPara->clear();
    for (const UnidadeMedida& u : tipo.unidades) {
        m_cbbDe->addItem(u.nome);
        m_cbbPara->addItem(u.nome);
    }
    m_cbbDe->setCurrentIndex(0);
    m_cbbPara->setCurrentIndex(0);
    m_lbUnBase->setText(tipo.unidadeBase);
    converte();
}

void TfrmConversor::converte()
{
    // Parsing, conversion and the failure text all come from TextoConversao; the window only shows
    // the string.
    const QString texto = TextoConversao(m_cbbDe->currentText(), m_cbbPara->currentText(), m_edtDe->text());
    m_edtPara->setText(texto);
    QPalette p = m_edtPara->palette();
    // Failure is detected by comparing with TextoImpossivelCalcular; otherwise the box takes the
    // window's own base colour again.
    p.setColor(QPalette::Base, texto == TextoImpossivelCalcular ? CorFalha : palette().color(QPalette::Base));
    m_edtPara->setPalette(p);
}

void TfrmConversor::abreCalculadora()
{
    // Each click makes a fresh calculator; it deletes itself on close (WA_DeleteOnClose).
    auto* c = new TCalculadora(m_edtDe->text(), this);
    // A confirmed value goes through setText, which fires textChanged and so converte.
    connect(c, &TCalculadora::confirmado, m_edtDe, &QLineEdit::setText);
    // Placed just below the value box's bottom-left corner, in screen coordinates.
    c->move(m_edtDe->mapToGlobal(QPoint(0, m_edtDe->height())));
    c->show();
}

// ---- calculator -------------------------------------------------------------------------------

TCalculadora::TCalculadora(const QString& inicial, QWidget* parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("frmCalculadora"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QGridLayout(this);
    l->setSpacing(2);
    m_visor = new QLineEdit(this);
    m_visor->setObjectName(QStringLiteral("edtVisor"));
    m_visor->setReadOnly(true);
    m_visor->setAlignment(Qt::AlignRight);
    // The initial text is kept only if it parses as a Brazilian number such as "2,5"; anything
    // else starts the display at "0".
    bool ok = false;
    Brasil().toDouble(inicial.trimmed(), &ok);
    m_visor->setText(ok ? inicial.trimmed() : QStringLiteral("0"));
    l->addWidget(m_visor, 0, 0, 1, 4);
    // Captions in grid order; the empty string leaves the bottom-right cell blank.
    const char* const teclas[5][4] = {{"C", "←", "/", "*"},
                                      {"7", "8", "9", "-"},
                                      {"4", "5", "6", "+"},
                                      {"1", "2", "3", "="},
                                      {"0", ",", "OK", ""}};
    for (int linha = 0; linha < 5; ++linha)
        for (int coluna = 0; coluna < 4; ++coluna) {
            const QString t = QString::fromUtf8(teclas[linha][coluna]);
            if (t.isEmpty()) continue;
            auto* b = new QPushButton(t, this);
            // Keeps keyboard focus on the popup so typed keys keep reaching keyPressEvent.
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedWidth(40);
            l->addWidget(b, linha + 1, coluna);
            connect(b, &QPushButton::clicked, this, [this, t] {
                // OK finishes any pending operation; on error nothing is confirmed, but the popup
                // closes anyway.
                if (t == QLatin1String("OK")) {
                    opera();
                    if (!m_erro) emit confirmado(visor());
                    close();
                } else {
                    tecla(t);
                }
            });
        }
}

QString TCalculadora::visor() const
{
    return m_visor->text();
}

void TCalculadora::opera()
{
    // With no pending operation there is nothing to compute: "=" after a plain number leaves the
    // display as it is.
    if (m_erro || m_operacao.isEmpty()) return;
    bool ok = false;
    const double v = Brasil().toDouble(m_visor->text(), &ok);
    double r = m_acumulado;
    if (m_operacao == QLatin1String("+")) r += v;
    if (m_operacao == QLatin1String("-")) r -= v;
    if (m_operacao == QLatin1String("*")) r *= v;
    // Dividing by zero yields NAN so that the finite check below shows "Erro".
    if (m_operacao == QLatin1String("/")) r = v == 0 ? NAN : r / v;
    m_operacao.clear();
    m_novoNumero = true;
    // An unparsable display or a non-finite result locks the calculator on "Erro" until "C".
    if (!ok || !std::isfinite(r)) {
        m_erro = true;
        m_visor->setText(QStringLiteral("Erro"));
        return;
    }
    m_visor->setText(TextoNumeroCurto(r));
}

void TCalculadora::tecla(const QString& t)
{
    // "C" is the only key still accepted in the error state.
    if (t == QLatin1String("C")) {
        m_acumulado = 0;
        m_operacao.clear();
        m_novoNumero = true;
        m_erro = false;
        m_visor->setText(QStringLiteral("0"));
        return;
    }
    if (m_erro) return;
    if (t.size() == 1 && (t.at(0).isDigit() || t == QLatin1String(","))) {
        // After an operator or a result, a digit starts a new number: "12", "+", "3" shows "3".
        QString atual = m_novoNumero ? QString() : m_visor->text();
        if (t == QLatin1String(",") && atual.contains(QLatin1Char(','))) return;
        // A lone "0" is replaced by a digit ("0", "7" gives "7") but kept before a comma ("0,").
        if (atual == QLatin1String("0") && t != QLatin1String(",")) atual.clear();
        if (atual.isEmpty() && t == QLatin1String(",")) atual = QStringLiteral("0");
        m_visor->setText(atual + t);
        m_novoNumero = false;
        return;
    }
    if (t == QStringLiteral("←")) {
        // Backspace does nothing on a result or just after an operator, so a computed value is not
        // edited.
        if (m_novoNumero) return;
        QString atual = m_visor->text();
        atual.chop(1);
        // Chopping down to nothing or a bare sign shows "0": "-5" becomes "0".
        m_visor->setText(atual.isEmpty() || atual == QLatin1String("-") ? QStringLiteral("0") : atual);
        return;
    }
    if (t == QLatin1String("=")) {
        opera();
        return;
    }
    // An operation: finish the pending one first (2 + 3 * 4 = 20, as a pocket calculator does).
    if (!m_novoNumero || m_operacao.isEmpty()) opera();
    if (m_erro) return;
    // A second operator right after another skips opera above and only replaces the pending one: 5
    // + * 2 = gives 10.
    m_acumulado = Brasil().toDouble(m_visor->text());
    m_operacao = t;
    m_novoNumero = true;
}

void TCalculadora::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    if (e->key() == Qt::Key_Escape) {
        close();
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        opera();
        if (!m_erro) emit confirmado(visor());
        close();
    } else if (e->key() == Qt::Key_Backspace) {
        tecla(QStringLiteral("←"));
    } else if (t == QLatin1String(".")) {
        tecla(QStringLiteral(","));
    } else if (!t.isEmpty() && QStringLiteral("0123456789,+-*/=").contains(t)) {
        tecla(t);
    } else {
        // Any other key gets QWidget's default handling.
        QWidget::keyPressEvent(e);
    }
}
