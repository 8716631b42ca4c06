#include "kit/caixadata.h"

#include "base/relogio.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>

namespace {

const QString kFormato = QStringLiteral("dd/MM/yyyy");
const QString kDica = QStringLiteral("Data inválida: digite a data como dd/mm/aaaa.");

// The line's text kept across a call of the base class, which rewrites it from the box's date
// (focus, show): a text still being typed, or one to correct, must survive it.
class GuardaTexto
{
public:
    explicit GuardaTexto(CaixaData* caixa)
        : m_linha(caixa->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)),
          m_pendente(!caixa->textoInvalido().isEmpty())
    {
        if (m_pendente) {
            m_texto = m_linha->text();
            m_cursor = m_linha->cursorPosition();
        }
    }
    ~GuardaTexto()
    {
        if (!m_pendente || m_linha->text() == m_texto) return;
        const QSignalBlocker bloqueio(m_linha);
        m_linha->setText(m_texto);
        m_linha->setCursorPosition(m_cursor);
    }
    bool pendente() const { return m_pendente; }

private:
    QLineEdit* m_linha;
    bool m_pendente;
    QString m_texto;
    int m_cursor = 0;
};

} // namespace

CaixaData::CaixaData(QWidget* pai) : QDateEdit(pai)
{
    prepara();
}

CaixaData::CaixaData(const QDate& data, QWidget* pai) : QDateEdit(data, pai)
{
    prepara();
}

void CaixaData::prepara()
{
    setDisplayFormat(kFormato);
    setCalendarPopup(true);
    // The date sections of QDateTimeEdit fight free typing: on every cursor move they put the
    // previous date back. The box follows its text itself (insere, apaga, interpreta).
    QLineEdit* linha = lineEdit();
    QObject::disconnect(linha, &QLineEdit::textChanged, this, nullptr);
    QObject::disconnect(linha, &QLineEdit::cursorPositionChanged, this, nullptr);
    // Edits that do not come through the keys handled here (the context menu, a drop).
    connect(linha, &QLineEdit::textEdited, this, [this] { interpreta(); });
}

QDate CaixaData::LeData(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch()) return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

bool CaixaData::TextoParcial(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{0,2}(/\\d{0,2}(/\\d{0,4})?)?$"));
    return forma.match(texto).hasMatch();
}

QString CaixaData::textoDigitado() const
{
    const QString t = lineEdit()->text();
    return t.trimmed().isEmpty() ? QString() : t;
}

QString CaixaData::textoInvalido() const
{
    const QString t = textoDigitado().trimmed();
    if (t.isEmpty()) return {};
    if (DataVazia(this)) return t;
    return LeData(t) == date() ? QString() : t;
}

void CaixaData::mostraTexto(const QString& texto, int cursor)
{
    QLineEdit* linha = lineEdit();
    const QSignalBlocker bloqueio(linha);
    linha->setText(texto);
    linha->setCursorPosition(cursor);
}

// The text becomes the box's date as soon as it is a whole date; an emptied box that allows it
// becomes empty. Anything else leaves the date alone and the text as typed.
void CaixaData::interpreta()
{
    QLineEdit* linha = lineEdit();
    const QString texto = linha->text();
    if (texto.trimmed().isEmpty()) {
        if (AceitaDataVazia(this)) LimpaData(this);
        return;
    }
    const QDate d = LeData(texto);
    // In a box that can be empty its lowest date is the blank, never a typed date.
    if (!d.isValid() || d < minimumDate() || d > maximumDate() ||
        (AceitaDataVazia(this) && d <= minimumDate()))
        return;
    const int cursor = linha->cursorPosition();
    setDate(d);
    mostraTexto(texto, cursor); // as typed until the box is left
}

void CaixaData::insere(const QString& digitado)
{
    QLineEdit* linha = lineEdit();
    QString t = textoDigitado();
    int inicio = 0, fim = 0;
    if (!t.isEmpty()) {
        inicio = linha->hasSelectedText() ? linha->selectionStart() : linha->cursorPosition();
        fim = linha->hasSelectedText() ? inicio + int(linha->selectedText().size()) : inicio;
    }
    bool mudou = false;
    for (QChar c : digitado) {
        if (c == QLatin1Char('.') || c == QLatin1Char('-')) c = QLatin1Char('/');
        if (!c.isDigit() && c != QLatin1Char('/')) continue;
        if (c.isDigit()) c = QChar(QLatin1Char(char('0' + c.digitValue())));
        if (c == QLatin1Char('/') && inicio == fim) {
            // Typed over a slash that is already there (put in with the digits): step over it.
            if (inicio < t.size() && t.at(inicio) == QLatin1Char('/')) {
                fim = ++inicio;
                continue;
            }
            if (inicio > 0 && t.at(inicio - 1) == QLatin1Char('/')) continue;
        }
        QString novo = t.left(inicio) + c + t.mid(fim);
        int cursor = inicio + 1;
        if (!TextoParcial(novo) && inicio == fim && inicio < t.size()) {
            // A filled box: the digit takes the place of the one under the cursor.
            const int onde = t.at(inicio) == QLatin1Char('/') && c.isDigit() ? inicio + 1 : inicio;
            if (onde < t.size()) {
                novo = t.left(onde) + c + t.mid(onde + 1);
                cursor = onde + 1;
            }
        }
        if (!TextoParcial(novo)) break;
        t = novo;
        inicio = fim = cursor;
        // The slashes come with the digits: "14" becomes "14/", "14/12" becomes "14/12/".
        static const QRegularExpression antesDaBarra(QStringLiteral("^(\\d{2}|\\d{1,2}/\\d{2})$"));
        if (c.isDigit() && inicio == t.size() && antesDaBarra.match(t).hasMatch()) {
            t += QLatin1Char('/');
            inicio = fim = int(t.size());
        }
        mudou = true;
    }
    if (!mudou) return;
    mostraTexto(t, inicio);
    interpreta();
}

void CaixaData::apaga(bool paraTras)
{
    QLineEdit* linha = lineEdit();
    QString t = textoDigitado();
    if (t.isEmpty()) return;
    int inicio, fim;
    if (linha->hasSelectedText()) {
        inicio = linha->selectionStart();
        fim = inicio + int(linha->selectedText().size());
    } else {
        const int c = linha->cursorPosition();
        inicio = paraTras ? c - 1 : c;
        fim = inicio + 1;
        if (inicio < 0 || fim > t.size()) return;
    }
    t.remove(inicio, fim - inicio);
    if (!TextoParcial(t)) return; // taking a slash out of the middle would merge day and month
    mostraTexto(t, inicio);
    interpreta();
}

void CaixaData::keyPressEvent(QKeyEvent* e)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    QLineEdit* linha = lineEdit();
    const Qt::KeyboardModifiers modificadores = e->modifiers() & ~Qt::KeypadModifier;
    if (e->matches(QKeySequence::Paste)) {
        insere(QApplication::clipboard()->text());
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        if (linha->hasSelectedText()) {
            QApplication::clipboard()->setText(linha->selectedText());
            apaga(false);
        }
        return;
    }
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!(modificadores & Qt::AltModifier) && (DataVazia(this) || !textoInvalido().isEmpty())) {
            // Stepping starts from today, not from the blank's day of 1752.
            setDate(Relogio::Hoje());
            linha->selectAll();
            return;
        }
        if (e->key() == Qt::Key_Down && (modificadores & Qt::AltModifier)) {
            abreCalendario();
            return;
        }
        QDateEdit::keyPressEvent(e);
        return;
    case Qt::Key_F4:
        abreCalendario();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!textoInvalido().isEmpty()) {
            // Kept as typed; the window's OK (or save) says what is wrong with it.
            e->ignore();
            return;
        }
        QDateEdit::keyPressEvent(e);
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!(modificadores & (Qt::ControlModifier | Qt::AltModifier))) {
            apaga(e->key() == Qt::Key_Backspace);
            return;
        }
        break;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QDateEdit::keyPressEvent(e);
        return;
    default:
        break;
    }
    const QString texto = e->text();
    if (!texto.isEmpty() && texto.at(0).isPrint() &&
        !(modificadores & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        insere(texto);
        return;
    }
    // Moving and selecting work on the text itself.
    const QString antes = linha->text();
    {
        const QSignalBlocker bloqueio(linha);
        // Straight to the text: an unhandled key must not come back up to this box.
        static_cast<QObject*>(linha)->event(e);
    }
    if (linha->text() != antes) interpreta();
}

void CaixaData::focusInEvent(QFocusEvent* e)
{
    {
        const GuardaTexto guarda(this);
        QDateEdit::focusInEvent(e);
    }
    switch (e->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: {
        // Reached from the keyboard: what is typed replaces the whole date.
        const QSignalBlocker bloqueio(lineEdit());
        lineEdit()->selectAll();
        break;
    }
    default:
        break;
    }
}

void CaixaData::focusOutEvent(QFocusEvent* e)
{
    const GuardaTexto guarda(this);
    QDateEdit::focusOutEvent(e);
    if (guarda.pendente() && e->reason() != Qt::PopupFocusReason && isVisible())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), kDica, this);
}

void CaixaData::showEvent(QShowEvent* e)
{
    const GuardaTexto guarda(this);
    QDateEdit::showEvent(e);
}

void CaixaData::mousePressEvent(QMouseEvent* e)
{
    QDateEdit::mousePressEvent(e);
    abriuCalendario();
}

void CaixaData::abreCalendario()
{
    if (!calendarPopup() || isReadOnly()) return;
    // The same press as on the calendar button, so the keys open exactly what the mouse does.
    QStyleOptionComboBox opcao;
    opcao.initFrom(this);
    opcao.editable = true;
    opcao.subControls = QStyle::SC_All;
    const QPoint botao =
        style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent clique(QEvent::MouseButtonPress, QPointF(botao), QPointF(mapToGlobal(botao)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    mousePressEvent(&clique);
}

void CaixaData::abriuCalendario()
{
    QCalendarWidget* calendario = calendarWidget();
    if (!calendario || !calendario->isVisible() || !DataVazia(this)) return;
    // An empty box opens at today, which Enter or a click then picks. Quietly: only the user's
    // choice fills the box.
    const QDate hoje = Relogio::Hoje();
    const QSignalBlocker bloqueio(calendario);
    calendario->setSelectedDate(hoje);
    calendario->setCurrentPage(hoje.year(), hoje.month());
}

bool CaixaData::focusNextPrevChild(bool proximo)
{
    // Tab leaves the box: there are no sections to walk through when the date is typed whole.
    return QWidget::focusNextPrevChild(proximo);
}

QValidator::State CaixaData::validate(QString& texto, int& posicao) const
{
    Q_UNUSED(posicao);
    const QString t = texto.trimmed();
    if (t.isEmpty()) return AceitaDataVazia(this) ? QValidator::Acceptable : QValidator::Intermediate;
    const QDate d = LeData(t);
    if (d.isValid() && d >= minimumDate() && d <= maximumDate()) return QValidator::Acceptable;
    return TextoParcial(t) ? QValidator::Intermediate : QValidator::Invalid;
}

void CaixaData::fixup(QString& texto) const
{
    Q_UNUSED(texto); // what was typed is never rewritten behind the user's back
}

QDateTime CaixaData::dateTimeFromText(const QString& texto) const
{
    const QString t = texto.trimmed();
    if (t.isEmpty() && AceitaDataVazia(this)) return QDateTime(minimumDate(), QTime(0, 0));
    const QDate d = LeData(t);
    return QDateTime(d.isValid() ? d : date(), QTime(0, 0));
}

bool ConfereDatasDigitadas(QWidget* janela)
{
    const QList<CaixaData*> caixas = janela->findChildren<CaixaData*>();
    for (CaixaData* caixa : caixas) {
        if (!caixa->isEnabled()) continue;
        const QString texto = caixa->textoInvalido();
        if (texto.isEmpty()) continue;
        QString nome;
        for (const QLabel* rotulo : janela->findChildren<QLabel*>())
            if (rotulo->buddy() == caixa) nome = rotulo->text().remove(QLatin1Char('&')).trimmed();
        const QString qual =
            nome.isEmpty() ? QStringLiteral("A data") : QStringLiteral("O campo <b>%1</b>").arg(nome);
        Mensagem(QStringLiteral("%1 não contém uma data válida: \"%2\".\r\nDigite a data como dd/mm/aaaa.")
                     .arg(qual, texto),
                 QStringLiteral("Atenção !"), mbExclamacao);
        caixa->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}
