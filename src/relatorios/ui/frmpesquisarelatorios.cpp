/*
 * Implements the "Pesquisa" lookup that picks a parameter's key from the rows PesquisaParametro
 * returns for a descriptor, and the free function that either opens it modally or calls a
 * substitute answer when one has been set. The constructor builds the widgets and wires the
 * debounce timer, the buttons and the edit's key filter, then runs a first search. Each call to
 * pesquisa refills the grid from scratch. chaveEscolhida reads column 1 of the current row, and
 * confirma accepts only when that key is non-empty. Keys typed in the search edit are routed by
 * eventFilter to search, confirm, cancel or to moving the grid's selection.
 */
#include "relatorios/ui/frmpesquisarelatorios.h"

#include "base/estado.h"
#include "kit/dialogos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A function-local static holding the answer set by DefineRespostaPesquisa; while it is empty,
// PesquisaValorParametro opens the real dialog.
std::function<std::optional<QString>(const DescritorParametro&, const QString&)>& Resposta()
{
    static std::function<std::optional<QString>(const DescritorParametro&, const QString&)> r;
    return r;
}

} // namespace

// Replaces the answer for every later lookup; passing an empty function brings the dialog back.
void DefineRespostaPesquisa(
    std::function<std::optional<QString>(const DescritorParametro&, const QString&)> resposta)
{
    Resposta() = std::move(resposta);
}

std::optional<QString> PesquisaValorParametro(const DescritorParametro& d, const QString& texto, QWidget* pai)
{
    // With an answer set, no dialog is built and the answer's result, nullopt included, is
    // returned as is.
    if (Resposta()) return Resposta()(d, texto);
    TfrmPesquisaRelatorios f(d, texto, pai);
    // Cancelar, Escape, or confirma without a key all end in reject, so only an accepted dialog
    // returns a key, and that key is non-empty.
    if (f.exec() != QDialog::Accepted) return std::nullopt;
    return f.chaveEscolhida();
}

TfrmPesquisaRelatorios::TfrmPesquisaRelatorios(const DescritorParametro& descritor, const QString& texto,
                                               QWidget* parent)
    : QDialog(parent), m_d(descritor)
{
    setObjectName(QStringLiteral("frmPesquisaRelatorios"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    resize(520, 420);
    auto* l = new QVBoxLayout(this);
    m_lbCaption = new QLabel(QStringLiteral("Pesquisar no campo: ") + descritor.titulo, this);
    m_lbCaption->setObjectName(QStringLiteral("lbCaption"));
    l->addWidget(m_lbCaption);
    auto* linha = new QHBoxLayout;
    m_edt = new QLineEdit(texto, this);
    m_edt->setObjectName(QStringLiteral("edtPesquisa"));
    auto* btnProcura = new QPushButton(QStringLiteral("&Procura"), this);
    btnProcura->setObjectName(QStringLiteral("btnProcura"));
    // Auto-default is off on all three buttons so none of them becomes the dialog's default; Enter
    // in the edit is handled by eventFilter instead.
    btnProcura->setAutoDefault(false);
    linha->addWidget(m_edt, 1);
    linha->addWidget(btnProcura);
    l->addLayout(linha);
    m_rbIncremental = new QRadioButton(QStringLiteral("&1 - Pesquisa incremental"), this);
    m_rbQualquer = new QRadioButton(QStringLiteral("&2 - Pesquisa em qualquer parte do texto"), this);
    m_rbIncremental->setChecked(true);
    auto* modos = new QHBoxLayout;
    modos->addWidget(m_rbIncremental);
    modos->addWidget(m_rbQualquer);
    modos->addStretch(1);
    l->addLayout(modos);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(m_grid, 1);
    m_lbVazio =
        new QLabel(QStringLiteral("<b>Nenhum registro encontrado !!</b><br>Digite um valor para pesquisa ou "
                                  "tecle &lt;Enter&gt; para mostrar todos."),
                   this);
    m_lbVazio->setObjectName(QStringLiteral("lbVazio"));
    m_lbVazio->setAlignment(Qt::AlignCenter);
    l->addWidget(m_lbVazio);
    auto* rodape = new QHBoxLayout;
    m_lbContagem = new QLabel(this);
    m_lbContagem->setObjectName(QStringLiteral("lbRecordCount"));
    auto* btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setAutoDefault(false);
    auto* btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    rodape->addWidget(m_lbContagem, 1);
    rodape->addWidget(btnOk);
    rodape->addWidget(btnCancelar);
    l->addLayout(rodape);

    // Each user edit restarts this single-shot timer, so a search runs only after a 120 ms pause;
    // typing "abc" quickly runs one search, not three.
    m_espera.setSingleShot(true);
    m_espera.setInterval(120);
    connect(&m_espera, &QTimer::timeout, this, &TfrmPesquisaRelatorios::pesquisa);
    // textEdited fires only for user typing, not for clear() or setText, so clearing the edit
    // below starts no timer.
    connect(m_edt, &QLineEdit::textEdited, this, [this] {
        // In "qualquer parte" mode typing never searches; only Enter or "&Procura" does.
        if (m_rbIncremental->isChecked()) m_espera.start();
    });
    connect(btnProcura, &QPushButton::clicked, this, &TfrmPesquisaRelatorios::pesquisa);
    connect(btnOk, &QPushButton::clicked, this, &TfrmPesquisaRelatorios::confirma);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TfrmPesquisaRelatorios::confirma);
    m_edt->installEventFilter(this);

    // A number is a key, not a search text.
    bool numero = false;
    // The text "123" parses as a number, so the edit is cleared and the first search runs with
    // empty text; "12a" fails to parse and stays as the search text.
    texto.toLongLong(&numero);
    if (numero) m_edt->clear();
    // Runs before the dialog is shown so the grid is already filled when it opens.
    pesquisa();
}

void TfrmPesquisaRelatorios::pesquisa()
{
    // Stopping the timer keeps a pending debounce from repeating a search that Enter or "&Procura"
    // has just run.
    m_espera.stop();
    const Resultado<LinhasPesquisa> r =
        PesquisaParametro(m_d, m_edt->text(), m_rbQualquer->isChecked(), Estado().UsuarioAtual);
    m_grid->clear();
    m_grid->setRowCount(0);
    // On failure the grid drops to zero columns, so chaveEscolhida gives an empty key and confirma
    // rejects.
    if (!r) {
        m_grid->setColumnCount(0);
        m_lbVazio->show();
        m_lbContagem->setText(QStringLiteral("Registros Encontrados.: 0"));
        Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }
    m_grid->setColumnCount(int(r->colunas.size()));
    m_grid->setHorizontalHeaderLabels(r->titulos);
    m_grid->setRowCount(int(r->linhas.size()));
    for (int i = 0; i < r->linhas.size(); ++i)
        for (int c = 0; c < r->colunas.size(); ++c)
            m_grid->setItem(i, c, new QTableWidgetItem(r->linhas[i].value(c).toString()));
    // Selecting row 0 makes it the current row, so Ctrl+Enter or "&Ok" right after a search picks
    // the first result.
    if (!r->linhas.isEmpty()) m_grid->selectRow(0);
    m_lbVazio->setVisible(r->linhas.isEmpty());
    m_lbContagem->setText(QStringLiteral("Registros Encontrados.: %1").arg(r->linhas.size()));
    // Selecting the whole text lets the next key replace it rather than append to it.
    m_edt->selectAll();
}

QString TfrmPesquisaRelatorios::chaveEscolhida() const
{
    const int linha = m_grid->currentRow();
    // Column 1 holds the key; no current row, or fewer than two columns (as after an error), gives
    // an empty key.
    if (linha < 0 || linha >= m_grid->rowCount() || m_grid->columnCount() < 2) return {};
    return m_grid->item(linha, 1)->text();
}

void TfrmPesquisaRelatorios::confirma()
{
    // An empty key means either no row is chosen or the row's column 1 is blank; both cancel the
    // dialog instead of accepting it.
    if (chaveEscolhida().isEmpty())
        reject();
    else
        accept();
}

bool TfrmPesquisaRelatorios::eventFilter(QObject* o, QEvent* e)
{
    // Only key presses in the edit are handled, so the grid's selection moves while the focus
    // stays in the edit.
    if (o == m_edt && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int n = m_grid->rowCount();
        // Clamps the target row to [0, n-1] and always consumes the key, even on an empty grid.
        // For example, from row 3, PageUp gives -7, which becomes 0; with no current row (-1),
        // Down gives 0.
        auto vai = [&](int linha) {
            if (n > 0) m_grid->selectRow(qBound(0, linha, n - 1));
            return true;
        };
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Ctrl+Enter confirms; plain Enter runs a search in either mode.
            if (k->modifiers() & Qt::ControlModifier)
                confirma();
            else
                pesquisa();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_PageUp:
            return vai(m_grid->currentRow() - 10);
        case Qt::Key_PageDown:
            return vai(m_grid->currentRow() + 10);
        case Qt::Key_Home:
            return vai(0);
        case Qt::Key_End:
            return vai(n - 1);
        case Qt::Key_Up:
            return vai(m_grid->currentRow() - 1);
        case Qt::Key_Down:
            return vai(m_grid->currentRow() + 1);
        default:
            break;
        }
    }
    // Any other key falls through, so ordinary typing still reaches the edit.
    return QDialog::eventFilter(o, e);
}
